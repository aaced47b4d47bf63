#pragma once
// Image names as the app uses them: the name in a bundle file's name, and
// the names the sources pass to the image-loading calls, so the build can
// tell when a name has no picture.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace StandInArt {

// "videolike_nor@2x.png" -> "videolike_nor"; "launch_640x960.png" keeps
// its name.
std::string imageBaseName(const std::string& fileName);
// The pixels a point of a file's name: 2 for "@2x", 1 without a suffix.
int imageFileScale(const std::string& fileName);

// The image files (PNG, JPEG) under `folders` by file name
// ("videolike_nor@2x.png"), each with the first path it was found at, as
// the bundle finds them.
std::map<std::string, std::string> bundleImageFiles(const std::vector<std::string>& folders);
// The same by image name ("videolike_nor"), whatever the scale.
std::map<std::string, std::string> bundleImageNames(const std::vector<std::string>& folders);

// The literal names the C++ sources of one file pass to
// UIImage::imageNamed and imageNamedWhenReady: literals in the call, and
// the literals of the file's own k-constants named in it. Names built at
// run time ("icon_VIP" + level) cannot be seen here.
std::set<std::string> imageNamesInSource(const std::string& source);

// imageNamesInSource over every .h and .cpp under `folders`, each name with
// the first file that uses it.
std::map<std::string, std::string> imageNamesInSources(const std::vector<std::string>& folders);

}  // namespace StandInArt
