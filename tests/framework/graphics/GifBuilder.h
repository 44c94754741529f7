#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Writes GIF files byte by byte for the reader's tests, with a plain LZW
// encoder that clears its table when it is full.
class GifBuilder
{
public:
    std::vector<uint8_t> mBytes;

    explicit GifBuilder(const char* signature = "GIF89a")
    {
        mBytes.assign(signature, signature + 6);
    }

    // Logical screen; a table of 2^(bits) colours when colours is not empty.
    GifBuilder& Screen(int width, int height, const std::vector<uint32_t>& colors, int bits)
    {
        Word(width);
        Word(height);
        mBytes.push_back(static_cast<uint8_t>(colors.empty() ? 0 : 0x80 | (bits - 1)));
        mBytes.push_back(0);
        mBytes.push_back(0);
        Table(colors, bits);
        return *this;
    }

    GifBuilder& GraphicControl(bool transparent, int index)
    {
        Bytes({'!', 0xF9, 4, static_cast<uint8_t>(transparent ? 1 : 0), 0, 0,
               static_cast<uint8_t>(index), 0});
        return *this;
    }

    GifBuilder& Comment(const std::string& text)
    {
        Bytes({'!', 0xFE, static_cast<uint8_t>(text.size())});
        mBytes.insert(mBytes.end(), text.begin(), text.end());
        mBytes.push_back(0);
        return *this;
    }

    GifBuilder& Descriptor(int width, int height, bool interlaced,
                           const std::vector<uint32_t>& colors = {}, int bits = 0)
    {
        mBytes.push_back(',');
        Word(0);
        Word(0);
        Word(width);
        Word(height);
        mBytes.push_back(static_cast<uint8_t>((colors.empty() ? 0 : 0x80 | (bits - 1)) |
                                              (interlaced ? 0x40 : 0)));
        Table(colors, bits);
        return *this;
    }

    // LZW-compressed indexes in file order, then the block terminator.
    GifBuilder& Pixels(const std::vector<uint8_t>& indexes, int minCodeSize)
    {
        return Codes(Encode(indexes, minCodeSize), minCodeSize);
    }

    // Raw (code, width in bits) pairs packed into sub-blocks.
    GifBuilder& PixelsWithoutClear(const std::vector<uint8_t>& indexes, int minCodeSize)
    {
        return Codes(Encode(indexes, minCodeSize, false), minCodeSize);
    }

    GifBuilder& Codes(const std::vector<std::pair<int, int>>& codes, int minCodeSize)
    {
        mBytes.push_back(static_cast<uint8_t>(minCodeSize));
        std::vector<uint8_t> data;
        uint32_t bits = 0;
        int count = 0;
        for (auto [code, width] : codes)
        {
            bits |= static_cast<uint32_t>(code) << count;
            count += width;
            while (count >= 8)
            {
                data.push_back(static_cast<uint8_t>(bits));
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0)
            data.push_back(static_cast<uint8_t>(bits));
        for (size_t i = 0; i < data.size(); i += 255)
        {
            size_t size = std::min<size_t>(255, data.size() - i);
            mBytes.push_back(static_cast<uint8_t>(size));
            mBytes.insert(mBytes.end(), data.begin() + i, data.begin() + i + size);
        }
        mBytes.push_back(0);
        return *this;
    }

    GifBuilder& Trailer()
    {
        mBytes.push_back(';');
        return *this;
    }

    // Codes with the width the decoder reads them at.
    // Without clearWhenFull the encoder keeps going with a full table, as some
    // encoders do, and the decoder must keep decoding with the table it has.
    static std::vector<std::pair<int, int>> Encode(const std::vector<uint8_t>& indexes,
                                                   int minCodeSize, bool clearWhenFull = true)
    {
        const int clear = 1 << minCodeSize;
        std::vector<std::pair<int, int>> codes;
        std::map<std::pair<int, int>, int> table;
        int nextFree = clear + 2;
        int width = minCodeSize + 1;
        auto emit = [&](int code)
        {
            codes.push_back({code, width});
            // The decoder widens one code after the encoder adds an entry.
            if (nextFree == (1 << width) + 1 && width < 12)
                ++width;
        };
        codes.push_back({clear, width});
        int current = -1;
        for (uint8_t index : indexes)
        {
            if (current < 0)
            {
                current = index;
                continue;
            }
            auto found = table.find({current, index});
            if (found != table.end())
            {
                current = found->second;
                continue;
            }
            if (nextFree < 4096)
                table[{current, index}] = nextFree++;
            emit(current);
            if (nextFree == 4096 && clearWhenFull)
            {
                codes.push_back({clear, width});
                table.clear();
                nextFree = clear + 2;
                width = minCodeSize + 1;
            }
            current = index;
        }
        if (current >= 0)
        {
            if (nextFree < 4096)
                ++nextFree; // the decoder still adds an entry for the last code
            emit(current);
        }
        codes.push_back({clear + 1, width});
        return codes;
    }

private:
    void Word(int value)
    {
        mBytes.push_back(static_cast<uint8_t>(value));
        mBytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    void Bytes(std::initializer_list<uint8_t> bytes)
    {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
    }
    void Table(const std::vector<uint32_t>& colors, int bits)
    {
        if (colors.empty())
            return;
        for (int i = 0; i < (1 << bits); ++i)
        {
            uint32_t color = i < static_cast<int>(colors.size()) ? colors[i] : 0;
            Bytes({static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                   static_cast<uint8_t>(color)});
        }
    }
};
