/*
 * Runs arbitrary bytes through a PNG decoder built fresh for each input, using the shared harness.
 */
#include "engine/misc/imagelib/PNGDecoder.h"
#include "fuzz/imagelib/DecoderFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hx::misc::imagelib::CPNGDecoder decoder;
    return hx::fuzz::FuzzImageDecoder(decoder, data, size);
}
