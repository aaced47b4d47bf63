#pragma once
// The keys of a movie writer's output settings, a dictionary like
//   {AVVideoCodecKey: AVVideoCodecH264, AVVideoWidthKey: 480, AVVideoHeightKey: 480,
//    AVVideoCompressionPropertiesKey: {AVVideoAverageBitRateKey: 1048576}}
inline constexpr const char* AVVideoCodecKey = "AVVideoCodecKey";
inline constexpr const char* AVVideoCodecH264 = "avc1";
inline constexpr const char* AVVideoWidthKey = "AVVideoWidthKey";
inline constexpr const char* AVVideoHeightKey = "AVVideoHeightKey";
inline constexpr const char* AVVideoCompressionPropertiesKey = "AVVideoCompressionPropertiesKey";
inline constexpr const char* AVVideoAverageBitRateKey = "AVVideoAverageBitRateKey";
