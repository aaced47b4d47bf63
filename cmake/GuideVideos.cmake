# The guide videos of the bundle, made by the sample-media program in the
# build folder's Resources (NSBundle looks there after the Resources folder).
# They stand in for the real videos, which come with deployment: the app's
# welcome slides (tools/samplepictures/WelcomeSlides.h); the app picks one
# by the screen (750 x 1334 and 640 x 960 phones, 1536 x 2048 pads).
set(QUAVEL_GUIDE_VIDEO_SIZES 750x1334 640x960 1536x2048)
set(guide_videos)
foreach(size ${QUAVEL_GUIDE_VIDEO_SIZES})
  set(video ${PROJECT_BINARY_DIR}/Resources/guidevideo_${size}.mp4)
  add_custom_command(
    OUTPUT ${video}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/Resources
    COMMAND quavel_samplemedia --size ${size} --duration 4 --fps 15 --silent --welcome ${video}
    DEPENDS quavel_samplemedia
    COMMENT "Making the stand-in guide video guidevideo_${size}.mp4"
    VERBATIM)
  list(APPEND guide_videos ${video})
endforeach()
add_custom_target(guide_videos ALL DEPENDS ${guide_videos})
