# Sourced by the wrappers of this folder: real_tool NAME prints the path of the system's NAME,
# the first on the path beside this folder's own.
real_tool() {
  local own dir
  own=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  local IFS=:
  for dir in $PATH; do
    [ "$(cd "$dir" 2>/dev/null && pwd)" = "$own" ] && continue
    if [ -x "$dir/$1" ] && [ ! -d "$dir/$1" ]; then
      printf '%s\n' "$dir/$1"
      return 0
    fi
  done
  echo "pack-tools: no $1 on the path" >&2
  return 1
}
