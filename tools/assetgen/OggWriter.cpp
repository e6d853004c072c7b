// Vorbis analysis in blocks, pages collected into a string. The stream serial
// number is fixed so that the same sound always gives the same bytes.
#include "tools/assetgen/OggWriter.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace assetgen {

namespace {

constexpr int kSerial = 0x6d656e64;
constexpr int kBlock = 1024;

// The page points into libogg's own memory, valid only until the next call on the stream, so its
// bytes are copied at once.
void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

// Checks the format, writes the header pages, then feeds samples and collects pages until the last
// one. Pages are appended to out without clearing it, so it should start empty; when false is
// returned, nothing has been added.
bool OggWriter::encode(const Sound& sound, std::string& out, std::string& error) {
    if (sound.channels < 1 || sound.channels > 2 || sound.rate < 8000) {
        error = "unsupported sound format (" + std::to_string(sound.channels) + " channels at " +
                std::to_string(sound.rate) + " Hz)";
        return false;
    }
    // Samples are interleaved, and an incomplete last frame is dropped: 5 stereo samples make 2
    // frames.
    const long frames = static_cast<long>(sound.samples.size()) / sound.channels;
    if (frames == 0) {
        error = "the sound has no samples";
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, sound.channels, sound.rate, kQuality) != 0) {
        vorbis_info_clear(&info);
        error = "the encoder refuses " + std::to_string(sound.rate) + " Hz";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "assetgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // The headers end on a page of their own, as players expect.
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    long done = 0;
    bool eos = false;
    while (!eos) {
        // For 2500 frames the rounds take 1024, 1024 and 452; the next finds 0 left and signals
        // the end instead.
        long n = std::min<long>(kBlock, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < sound.channels; ++c) {
                    float v = sound.samples[(done + i) * sound.channels + c];
                    buffer[c][i] = std::clamp(v, -1.0f, 1.0f);
                }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        } else {
            // A count of zero tells libvorbis that the input is over. Without it no packet would
            // be marked as the last and the loop would never see an end page.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is asked for here because the bitrate calls below hand it out.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (!eos && ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }

    // The block goes before the dsp state, and the info last, as the dsp state keeps a pointer to
    // it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

}  // namespace assetgen
