// The memory that libavcodec decodes pictures into.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace olmu {

// For AVCodecContext::get_buffer2. Every sample starts out mid-grey, so that what no slice reaches shows nothing of
// what the heap held. Planar formats only.
int get_grey_buffer(AVCodecContext* context, AVFrame* frame, int flags);

}  // namespace olmu
