#pragma once
// Development content: with the development settings (the setting
// "developmentPhotoLibrary" true), an empty photo library gets the sample
// clips the build made with the sample-media program (development-photos/
// in the build folder: a few seconds to several minutes; portrait,
// landscape and square) and a still of each as a JPEG, so the album screens
// and the image picker show real videos and pictures. Tests start with an
// empty library and add what they need.
#include <cstddef>
#include <string>

namespace PhotoLibraryDevelopmentContent {

// Where the build puts the sample clips.
std::string samplesFolder();
// At start: fills an empty library on the library's queue from `folder`
// when the settings ask for it.
void fillIfEmpty(const std::string& folder = samplesFolder());
// Adds every clip of `folder` (in name order), each followed by a still of
// its middle, on the caller's thread; answers how many assets came in.
std::size_t addSamples(const std::string& folder);

}  // namespace PhotoLibraryDevelopmentContent
