#pragma once
// Whether the photo library takes a video file into the saved photos: a
// readable local file with an H.264 video track. Reads the file's header
// on the calling thread.
#include "NSURL.h"

bool videoAtPathIsCompatibleWithSavedPhotosAlbum(const NSURL& videoPathURL);
