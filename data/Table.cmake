# The table's part of the starter data pack: card pictures and models (scripts/make-starter-cards.sh
# with zelmodel), and the three islands' sixty levels: each data/GameLevels/Level_N.txt gives
# Data/GameLevels/Level_N.dat (zellevel) and Data/Models/Level_N.ZELT (zellevel's layout
# description, then zelmodel).
set(cards_made ${MORU_DATA_OUT}/Data/Models/.cards_made)
add_custom_command(OUTPUT ${cards_made}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-starter-cards.sh ${MORU_DATA_OUT} $<TARGET_FILE:zelmodel> Sea Coral Storm
  COMMAND ${CMAKE_COMMAND} -E touch ${cards_made}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-starter-cards.sh ${PROJECT_SOURCE_DIR}/scripts/draw-lines.sh
          ${PROJECT_SOURCE_DIR}/scripts/model-quad.sh zelmodel
  COMMENT "Starter data: card pictures and models")

set(level_outputs)
file(GLOB level_texts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/GameLevels/Level_*.txt)
foreach(text ${level_texts})
  get_filename_component(level ${text} NAME_WE)
  set(dat ${MORU_DATA_OUT}/Data/GameLevels/${level}.dat)
  set(layout_text ${CMAKE_CURRENT_BINARY_DIR}/layouts/${level}.txt)
  set(layout ${MORU_DATA_OUT}/Data/Models/${level}.ZELT)
  add_custom_command(OUTPUT ${dat} ${layout}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORU_DATA_OUT}/Data/GameLevels
            ${MORU_DATA_OUT}/Data/Models ${CMAKE_CURRENT_BINARY_DIR}/layouts
    COMMAND zellevel ${text} ${dat} ${layout_text}
    COMMAND zelmodel ${layout_text} ${layout}
    DEPENDS ${text} zellevel zelmodel
    COMMENT "Starter data: ${level}")
  list(APPEND level_outputs ${dat} ${layout})
endforeach()
add_custom_target(starter_table_data ALL DEPENDS ${cards_made} ${level_outputs})
# The program's pack takes them too (a build of Lanternfall alone makes them).
add_dependencies(starter_data starter_table_data)
