#pragma once
// Kinds of media tracks, as the track reports them in mediaType().
inline constexpr const char* AVMediaTypeVideo = "vide";
inline constexpr const char* AVMediaTypeAudio = "soun";

// Containers a movie is written in (the muxer's own names).
inline constexpr const char* AVFileTypeQuickTimeMovie = "mov";
inline constexpr const char* AVFileTypeMPEG4 = "mp4";
