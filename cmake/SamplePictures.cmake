# Stand-in pictures the build draws with the sample-pictures program (see
# tools/samplepictures/SamplePictures.h): the local server's category
# emblems, prize picture and people's backgrounds in the build folder's
# sample-pictures (the server serves them), and the app's drawn bundle
# pictures in the build folder's Resources/Images (NSBundle looks there
# after the Resources folder). The real art comes with deployment.
# One emblem per category of the local server's catalogue, and a few spare.
set(QUAVEL_CATEGORY_PICTURES 12)
set(server_pictures_dir ${PROJECT_BINARY_DIR}/sample-pictures)
set(server_pictures ${server_pictures_dir}/prize.png ${server_pictures_dir}/category-live.png)
foreach(index RANGE 1 ${QUAVEL_CATEGORY_PICTURES})
  list(APPEND server_pictures ${server_pictures_dir}/category-${index}.png)
endforeach()
# People's centres without a background of their own (kProfileBackgrounds).
foreach(index RANGE 1 8)
  list(APPEND server_pictures ${server_pictures_dir}/background-${index}.png)
endforeach()
add_custom_command(
  OUTPUT ${server_pictures}
  COMMAND quavel_samplepictures server ${QUAVEL_CATEGORY_PICTURES} ${server_pictures_dir}
  DEPENDS quavel_samplepictures
  COMMENT "Drawing the local server's stand-in pictures"
  VERBATIM)
set(bundle_pictures_dir ${PROJECT_BINARY_DIR}/Resources/Images)
set(bundle_pictures
  ${bundle_pictures_dir}/Interest/customgender_man_selected@2x.png
  ${bundle_pictures_dir}/Interest/customgender_man_unselected@2x.png
  ${bundle_pictures_dir}/Interest/customgender_woman_selected@2x.png
  ${bundle_pictures_dir}/Interest/customgender_woman_unselected@2x.png
  ${bundle_pictures_dir}/Feed/list_level_1@2x.png
  ${bundle_pictures_dir}/Feed/list_level_2@2x.png
  ${bundle_pictures_dir}/Feed/list_level_3@2x.png
  ${bundle_pictures_dir}/SnatchTreasure/icon_win_popback@2x.png)
add_custom_command(
  OUTPUT ${bundle_pictures}
  COMMAND quavel_samplepictures bundle ${bundle_pictures_dir}
  DEPENDS quavel_samplepictures
  COMMENT "Drawing the app's stand-in bundle pictures"
  VERBATIM)
add_custom_target(sample_pictures ALL DEPENDS ${server_pictures} ${bundle_pictures})
# The app shows the bundle pictures; the build of the app draws them.
if(TARGET quavel)
  add_dependencies(quavel sample_pictures)
endif()
