#include "FFmpegLibrary.h"

// The libraries' files, named by the version numbers the headers state.
#define QUAVEL_FFMPEG_FILE(library, major) "lib" #library ".so." AV_STRINGIFY(major)

LazyLibrary& FFmpegLibrary::shared() {
    // Never destroyed: decoders may still run on workers at exit.
    static auto* library = new LazyLibrary(
        {
            QUAVEL_FFMPEG_FILE(avutil, LIBAVUTIL_VERSION_MAJOR),
            QUAVEL_FFMPEG_FILE(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
            QUAVEL_FFMPEG_FILE(swscale, LIBSWSCALE_VERSION_MAJOR),
            QUAVEL_FFMPEG_FILE(avcodec, LIBAVCODEC_VERSION_MAJOR),
            QUAVEL_FFMPEG_FILE(avformat, LIBAVFORMAT_VERSION_MAJOR),
        },
        "FFmpeg's libraries");
    return *library;
}

#undef QUAVEL_FFMPEG_FILE
