// Writes an Ogg Vorbis file of sine tones, for test fixtures and benchmarks:
//   vela_oggenc OUT.ogg SECONDS RATE CHANNELS HERTZ
// The left (or only) channel holds HERTZ, the right one 1.5 x HERTZ, at half scale; every
// packet gets a page of its own. HERTZ 0 writes a busier signal, closer to music for the
// decoder: a moving chord over noise.
// Built against the reference encoder alone, never beside the game's decoder.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{

bool WritePage(std::FILE* file, const ogg_page& page)
{
    return std::fwrite(page.header, 1, page.header_len, file) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, file) == static_cast<size_t>(page.body_len);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf(stderr, "usage: %s OUT.ogg SECONDS RATE CHANNELS HERTZ\n", argv[0]);
        return 2;
    }
    const double seconds = std::atof(argv[2]);
    const long rate = std::atol(argv[3]);
    const int channels = std::atoi(argv[4]);
    const double hertz = std::atof(argv[5]);
    if (seconds <= 0 || rate <= 0 || hertz < 0 || (channels != 1 && channels != 2))
        return 2;
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file)
        return 1;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.2f) != 0)
        return 1;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x56454C41);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    bool ok = true;
    while (ogg_stream_flush(&stream, &page) != 0)
        ok = ok && WritePage(file, page);

    const long total = static_cast<long>(seconds * rate);
    uint32_t noise = 12345;
    long done = 0;
    bool ended = false;
    while (!ended)
    {
        const long count = total - done < 1024 ? total - done : 1024;
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(done + i) / rate;
                for (int channel = 0; channel < channels; ++channel)
                {
                    const double pitch = channel == 0 ? 1.0 : 1.5;
                    double value = 0.5 * std::sin(2 * M_PI * hertz * pitch * t);
                    if (hertz <= 0)
                    {
                        const double root = 110.0 * (1 + static_cast<int>(t * 2) % 5) * pitch;
                        value = 0.2 * (std::sin(2 * M_PI * root * t) +
                                       std::sin(2 * M_PI * root * 1.26 * t) +
                                       std::sin(2 * M_PI * root * 1.5 * t));
                        noise = noise * 1664525u + 1013904223u;
                        value += 0.1 * (static_cast<double>(noise >> 8) / (1u << 24) - 0.5);
                    }
                    buffer[channel][i] = static_cast<float>(value);
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        else
        {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                // A page per packet: small files still have several pages.
                while (ogg_stream_flush(&stream, &page) != 0)
                {
                    ok = ok && WritePage(file, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ok = std::fclose(file) == 0 && ok;
    return ok ? 0 : 1;
}
