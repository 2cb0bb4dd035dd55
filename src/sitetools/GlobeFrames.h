#pragma once
// The turning globe shown while the program waits on the network: eleven frames,
// drawn here rather than shipped as pictures.

#include <QList>
#include <QPixmap>

namespace GlobeFrames
{
inline constexpr int FrameCount = 11;
// The frames at the given edge length, the globe turning a little further in each.
QList<QPixmap> frames(int size = 32);
} // namespace GlobeFrames
