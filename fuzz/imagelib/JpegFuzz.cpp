/*
 * Runs arbitrary bytes through a JPEG decoder built fresh for each input, using the shared
 * harness.
 */
#include "engine/misc/imagelib/JPEGDecoder.h"
#include "fuzz/imagelib/DecoderFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hx::misc::imagelib::CJPEGDecoder decoder;
    return hx::fuzz::FuzzImageDecoder(decoder, data, size);
}
