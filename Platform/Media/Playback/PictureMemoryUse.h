#pragma once
// Video pictures reuse the memory of released ones (the shared pixel
// memory pool) only while some player lives: one video follows another in
// the same player, or a new player is made as the old one goes. A grace
// period covers a screen that drops its old player just before making the
// new one. Once no player is left for that long, the kept memory goes back
// to the system. Main thread.
namespace PictureMemoryUse {

constexpr double kGraceSeconds = 5;

void playerMade();
void playerGone();

}  // namespace PictureMemoryUse
