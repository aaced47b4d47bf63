# The development photo library's sample clips, made by the sample-media
# program in the build folder's development-photos/. With the development
# settings the app copies them (and a still of each) into an empty photo
# library at start, so the album screens and the image picker show real
# videos and pictures. Portrait as phones record it (turned), 16:9
# landscape and square; the long one at a low frame rate to keep it quick
# to make.
set(development_photos_dir ${PROJECT_BINARY_DIR}/development-photos)
set(development_photos
  "portrait-2s|--size 360x640 --rotation 90 --duration 2 --background C0392B"
  "landscape-8s|--size 640x360 --duration 8 --background 27AE60"
  "square-45s|--size 480x480 --duration 45 --fps 15 --background 8E44AD"
  "portrait-6min|--size 360x640 --rotation 90 --duration 360 --fps 10 --keyframe-interval 2 --quality 32 --background D35400")
set(development_photo_files)
foreach(entry ${development_photos})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 options)
  separate_arguments(options UNIX_COMMAND "${options}")
  set(clip ${development_photos_dir}/${name}.mp4)
  add_custom_command(
    OUTPUT ${clip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${development_photos_dir}
    COMMAND quavel_samplemedia ${options} ${clip}
    DEPENDS quavel_samplemedia
    COMMENT "Making the development photo library's clip ${name}.mp4"
    VERBATIM)
  list(APPEND development_photo_files ${clip})
endforeach()
add_custom_target(development_photos ALL DEPENDS ${development_photo_files})
