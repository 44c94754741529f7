/*
 * Drives libvorbis and libogg to turn float samples into an Ogg Vorbis file. Samples go to the
 * encoder in blocks, come back as packets, are gathered into pages and written out as soon as a
 * page is ready. The loop is ended by the page that carries the end-of-stream mark, not by running
 * out of samples, because the encoder still holds audio at that point. A failed write is
 * remembered in ok while encoding goes on, so the cleanup at the end is reached either way.
 */
#include "tools/datagen/music/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>

namespace DataGen
{

namespace
{

constexpr int32_t kSerial = 0x42495244;
constexpr size_t kBlock = 1024;

bool WritePage(std::FILE* file, const ogg_page& page)
{
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file) ==
               static_cast<size_t>(page.body_len);
}

} // namespace

bool OggWriter::Write(const std::string& path, const std::vector<float>& left,
                      const std::vector<float>& right, int32_t rate, float quality)
{
    return Write(path, {left, right}, rate, quality, false);
}

bool OggWriter::Write(const std::string& path, const std::vector<std::vector<float>>& channels,
                      int32_t rate, float quality, bool pagePerPacket)
{
    // Checked before anything is allocated, so this return needs no cleanup. The copy loop below
    // relies on equal lengths, as it takes the total from channel 0.
    if (channels.empty() || channels.size() > 2 ||
        (channels.size() == 2 && channels[0].size() != channels[1].size()))
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<int>(channels.size()), rate, quality) != 0)
    {
        vorbis_info_clear(&info);
        return false;
    }
    // Opened only once the encoder has accepted the rate and quality, so refused settings leave an
    // existing file untouched.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    bool ok = true;
    // Flushing forces the three headers out now, since Vorbis requires the audio to begin on a
    // fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        ok = WritePage(file, page) && ok;

    const size_t total = channels[0].size();
    size_t done = 0;
    bool ended = false;
    while (!ended)
    {
        // 2500 samples go in as 1024, 1024 and 452; the next count is 0, which tells the encoder
        // that the input is over and makes it mark its last packet.
        const size_t count = total - done < kBlock ? total - done : kBlock;
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t channel = 0; channel < channels.size(); ++channel)
                for (size_t i = 0; i < count; ++i)
                    buffer[channel][i] = channels[channel][done + i];
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        else
            vorbis_analysis_wrote(&dsp, 0);
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                // pageout waits until a page is reasonably full or the stream ends, while flush
                // emits whatever is pending, here one packet.
                while (!ended && (pagePerPacket ? ogg_stream_flush(&stream, &page)
                                                : ogg_stream_pageout(&stream, &page)) != 0)
                {
                    ok = WritePage(file, page) && ok;
                    ended = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // The block and the dsp state go before info, which the dsp state refers to.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // fclose comes first in the expression so that it runs even after a failure; buffered data
    // that cannot be written shows up here.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

} // namespace DataGen
