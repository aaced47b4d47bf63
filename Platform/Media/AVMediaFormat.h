#pragma once
// Kinds of media tracks, as the track reports them in mediaType(), and the
// file types an export writes.
inline constexpr const char* AVMediaTypeVideo = "vide";
inline constexpr const char* AVMediaTypeAudio = "soun";

// An MPEG-4 file (.mp4).
inline constexpr const char* AVFileTypeMPEG4 = "public.mpeg-4";
// A QuickTime movie (.mov).
inline constexpr const char* AVFileTypeQuickTimeMovie = "public.quicktime-movie";
