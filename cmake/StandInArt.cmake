# The app's stand-in icons, badges and pictures, drawn by the stand-in art
# program (tools/standinart) from its table into the build folder's
# Resources/Images (NSBundle looks there after the Resources folder), and
# the check that every image name the sources use has a picture: a name
# with none fails the build. The real art comes with deployment.
set(stand_in_art_table ${PROJECT_SOURCE_DIR}/tools/standinart/StandInArt.table)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${stand_in_art_table})
set(stand_in_art_dir ${PROJECT_BINARY_DIR}/Resources/Images)
file(STRINGS ${stand_in_art_table} stand_in_art_rows REGEX "^[A-Za-z]")
set(stand_in_art_pictures)
foreach(row IN LISTS stand_in_art_rows)
  string(REGEX REPLACE "[ \t].*" "" path "${row}")
  list(APPEND stand_in_art_pictures ${stand_in_art_dir}/${path}.png)
endforeach()
add_custom_command(
  OUTPUT ${stand_in_art_pictures}
  COMMAND quavel_standinart render ${stand_in_art_table} ${stand_in_art_dir}
  DEPENDS quavel_standinart ${stand_in_art_table}
  COMMENT "Drawing the app's stand-in icons, badges and pictures"
  VERBATIM)
add_custom_target(stand_in_art ALL DEPENDS ${stand_in_art_pictures})
# Runs on every build: the sources' image names change without the table.
add_custom_target(stand_in_art_check ALL
  COMMAND quavel_standinart check ${stand_in_art_table} ${PROJECT_SOURCE_DIR}/Resources/Images
          ${stand_in_art_dir} ${PROJECT_SOURCE_DIR}/Viedo ${PROJECT_SOURCE_DIR}/Platform
  COMMENT "Checking that every image name the app uses has a picture"
  VERBATIM)
add_dependencies(stand_in_art_check stand_in_art)
if(TARGET sample_pictures)
  add_dependencies(stand_in_art_check sample_pictures)
endif()
if(TARGET quavel)
  add_dependencies(quavel stand_in_art stand_in_art_check)
endif()
