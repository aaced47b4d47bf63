#pragma once
// Kinds of media tracks, as the track reports them in mediaType().
inline constexpr const char* AVMediaTypeVideo = "vide";
inline constexpr const char* AVMediaTypeAudio = "soun";
