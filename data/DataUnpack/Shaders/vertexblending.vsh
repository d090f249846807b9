; The key-frame blend of two frames: c0.z and c0.w weigh the first and the second frame, c1 to
; c4 hold world x view x projection, one row a column, c5 the material colour. Streams 0 and 1
; carry the frames' positions and normals, stream 2 the texture coordinates.
vs.1.1
dcl_position v0
dcl_normal v1
dcl_position1 v2
dcl_normal1 v3
dcl_texcoord v4
mul r0, v0, c0.z
mad r0, v2, c0.w, r0
m4x4 oPos, r0, c1
mov oD0, c5
mov oT0, v4
