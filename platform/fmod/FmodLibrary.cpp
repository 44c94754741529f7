/*
 * Keeps samples, streams and numbered channels, and turns calls on them into voices for the shared
 * AudioMixer. Init takes the audio output and creates the channels; loading or opening gives a
 * pointer owned by mSamples or mStreams; playing ties it to a channel, which is then steered by
 * number until Clear resets it. A sample gets a new voice for each play, while a stream has one
 * voice for its whole life. mLock guards this state; opening files and decoding whole samples
 * happen outside it.
 */
#include "platform/fmod/FmodLibrary.h"

#include "platform/audio/AudioFileBytes.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Platform
{
namespace
{

// The most sample data one sample may hold.
constexpr uint64_t kMaxSampleBytes = 256u << 20;
constexpr int kMostChannels = 1024;
// Frames asked of a source in one read while a whole sample is decoded.
constexpr uint32_t kDecodeFrames = 4096;

// The whole of a source in the file's own sample width (8-bit data stays 8-bit); null
// when it cannot be read or is too long. The data grows as it is decoded, so a length
// claimed by a broken file allocates nothing.
std::shared_ptr<AudioSamples> DecodeWhole(AudioStreamSource& source)
{
    AudioFormat format = source.Format();
    format.bitsPerSample = source.FileBits() == 8 ? 8 : 16;
    const uint32_t block = format.BlockAlign();
    std::vector<uint8_t> bytes;
    // Read delivers 16-bit values whatever the file's own width; for stereo the piece holds 8192
    // of them.
    std::vector<int16_t> piece(static_cast<size_t>(kDecodeFrames) * format.channels);
    for (;;)
    {
        const uint32_t frames = source.Read(piece.data(), kDecodeFrames);
        if (frames == 0)
            break;
        // Checked before the piece is appended, and in 64 bits, so that the sum cannot wrap.
        if (bytes.size() + uint64_t{frames} * block > kMaxSampleBytes)
            return nullptr;
        const size_t values = static_cast<size_t>(frames) * format.channels;
        for (size_t i = 0; i < values; ++i)
        {
            const uint16_t value = static_cast<uint16_t>(piece[i]);
            if (format.bitsPerSample == 8)
            {
                // 8-bit data are unsigned with silence at 128, so the high byte gets its top bit
                // flipped: 0 becomes 0x80, -32768 becomes 0x00 and 32767 becomes 0xFF.
                bytes.push_back(static_cast<uint8_t>((value >> 8) ^ 0x80));
            }
            else
            {
                // Low byte first, whatever the byte order of the machine.
                bytes.push_back(static_cast<uint8_t>(value));
                bytes.push_back(static_cast<uint8_t>(value >> 8));
            }
        }
    }
    // An empty result is refused, so SampleLoad can take the last frame as the frame count less
    // one.
    if (bytes.empty())
        return nullptr;
    auto samples = std::make_shared<AudioSamples>(format, 0);
    samples->bytes.swap(bytes);
    return samples;
}

// The reason for a failure is dropped; callers see just a null source.
std::unique_ptr<AudioStreamSource> OpenSource(const char* name)
{
    AudioStreamError error = AudioStreamError::None;
    return OpenAudioStreamSource(AudioFileBytes::Open(name), error);
}

} // namespace

FmodLibrary& FmodLibrary::Instance()
{
    // Not deleted, so calls made late during program exit still find the object.
    static FmodLibrary* library = new FmodLibrary();
    return *library;
}

signed char FmodLibrary::SetBufferSize(int milliseconds)
{
    std::lock_guard<std::mutex> lock(mLock);
    // Only before Init; kept for callers, the output stream sets its own latency.
    if (mInitialized || milliseconds <= 0)
        return 0;
    mBufferSize = milliseconds;
    return 1;
}

signed char FmodLibrary::SetHWND(void* window)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (mInitialized)
        return 0;
    mWindow = window;
    return 1;
}

signed char FmodLibrary::Init(int mixRate, int maxChannels, unsigned int)
{
    // Output is always mixed at the output stream's rate.
    std::lock_guard<std::mutex> lock(mLock);
    // A second Init without Close is refused, so one Acquire stands against one Release.
    if (mInitialized || mixRate <= 0 || maxChannels <= 0 || maxChannels > kMostChannels)
        return 0;
    // Comes after the argument checks, so a refused Init has nothing to give back.
    if (!AudioOutput::Instance().Acquire())
        return 0;
    mChannels.assign(static_cast<size_t>(maxChannels), Channel());
    mInitialized = true;
    return 1;
}

void FmodLibrary::Close()
{
    // These take over the contents under the lock and are destroyed at the end of the function,
    // after mLock is free again.
    std::vector<Channel> channels;
    std::map<FSOUND_SAMPLE*, std::unique_ptr<FSOUND_SAMPLE>> samples;
    std::map<FSOUND_STREAM*, std::unique_ptr<FSOUND_STREAM>> streams;
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mInitialized)
            return;
        // Channels go first: Clear reaches the voice through channel.stream, so the streams must
        // still exist.
        for (Channel& channel : mChannels)
            Clear(channel);
        channels.swap(mChannels);
        samples.swap(mSamples);
        streams.swap(mStreams);
        // Cleared under the lock, so a load still decoding in another thread sees it and drops its
        // result.
        mInitialized = false;
    }
    // Stream voices join the mixer on opening, and Clear merely stops them, so they are taken out
    // here.
    for (auto& [pointer, stream] : streams)
        AudioMixer::Instance().Remove(stream->voice);
    AudioOutput::Instance().Release();
}

// The caller holds mLock. The raw pointer is both the map's key and what the program gets to name
// the sample.
FSOUND_SAMPLE* FmodLibrary::Keep(std::unique_ptr<FSOUND_SAMPLE> sample)
{
    FSOUND_SAMPLE* kept = sample.get();
    mSamples[kept] = std::move(sample);
    return kept;
}

FSOUND_SAMPLE* FmodLibrary::SampleLoad(int, const char* name, unsigned int, int)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mInitialized)
            return nullptr;
    }
    // Decoded outside the lock: channels go on playing meanwhile.
    std::unique_ptr<AudioStreamSource> source = OpenSource(name);
    if (!source)
        return nullptr;
    std::shared_ptr<AudioSamples> data = DecodeWhole(*source);
    if (!data)
        return nullptr;
    auto sample = std::make_unique<FSOUND_SAMPLE>();
    // Describes what was decoded, not what the caller asked for.
    sample->mode = FSOUND_LOOP_OFF |
                   (data->format.bitsPerSample == 8 ? FSOUND_8BITS : FSOUND_16BITS) |
                   (data->format.channels == 1 ? FSOUND_MONO : FSOUND_STEREO);
    sample->frequency = static_cast<int>(data->format.sampleRate);
    // loopEnd names the last frame itself, so the sample loops over its whole length at first.
    sample->loopEnd = data->FrameCount() - 1;
    sample->samples = std::move(data);

    std::lock_guard<std::mutex> lock(mLock);
    // Asked again because Close may have run during decoding.
    if (!mInitialized)
        return nullptr;
    return Keep(std::move(sample));
}

FSOUND_SAMPLE* FmodLibrary::SampleAlloc(int, int length, unsigned int mode, int frequency,
                                        int volume, int pan, int priority)
{
    AudioFormat format;
    // Without FSOUND_MONO the sample is stereo, and without FSOUND_8BITS it is 16-bit, so a mode
    // of 0 gives 4 bytes a frame.
    format.channels = (mode & FSOUND_MONO) ? 1 : 2;
    format.bitsPerSample = (mode & FSOUND_8BITS) ? 8 : 16;
    // The product is taken in 64 bits. At 4 bytes a frame the limit of 268435456 bytes allows
    // 67108864 frames.
    if (length <= 0 || frequency <= 0 || static_cast<uint32_t>(frequency) > kMaxStreamRate ||
        uint64_t{static_cast<uint32_t>(length)} * format.BlockAlign() > kMaxSampleBytes)
        return nullptr;
    format.sampleRate = static_cast<uint32_t>(frequency);
    auto sample = std::make_unique<FSOUND_SAMPLE>();
    // Running out of memory becomes a null result instead of an exception passing through the
    // caller.
    try
    {
        sample->samples = std::make_shared<AudioSamples>(format, static_cast<uint32_t>(length) *
                                                                     format.BlockAlign());
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    // Kept as given, so SampleGetMode returns the caller's own bits.
    sample->mode = mode;
    sample->frequency = frequency;
    sample->volume = std::clamp(volume, 0, FSOUND_FULL_VOLUME);
    sample->pan = std::clamp(pan, 0, 255);
    sample->priority = priority;
    sample->loopEnd = static_cast<uint32_t>(length) - 1;

    std::lock_guard<std::mutex> lock(mLock);
    if (!mInitialized)
        return nullptr;
    return Keep(std::move(sample));
}

void FmodLibrary::SampleFree(FSOUND_SAMPLE* sample)
{
    // Declared before the lock and so destroyed after it: the sample is freed with mLock already
    // released.
    std::unique_ptr<FSOUND_SAMPLE> freed;
    std::lock_guard<std::mutex> lock(mLock);
    const auto found = mSamples.find(sample);
    if (found == mSamples.end())
        return;
    // Channels hold plain pointers to samples, so those using this one are reset before it goes.
    for (Channel& channel : mChannels)
    {
        if (channel.sample == sample)
            Clear(channel);
    }
    freed = std::move(found->second);
    mSamples.erase(found);
}

signed char FmodLibrary::SampleLock(FSOUND_SAMPLE* sample, int offset, int length, void** first,
                                    void** second, unsigned int* firstLength,
                                    unsigned int* secondLength)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (!Known(sample) || first == nullptr || offset < 0 || length <= 0)
        return 0;
    std::vector<uint8_t>& bytes = sample->samples->bytes;
    // An offset at the very end is refused too, since no byte would be left to give.
    if (static_cast<size_t>(offset) >= bytes.size())
        return 0;
    // The data lies in one piece; a length past its end is cut there.
    *first = bytes.data() + offset;
    // With 1000 bytes, offset 900 and length 200 give a first length of 100.
    if (firstLength != nullptr)
        *firstLength = static_cast<unsigned int>(std::min<size_t>(length, bytes.size() - offset));
    if (second != nullptr)
        *second = nullptr;
    if (secondLength != nullptr)
        *secondLength = 0;
    return 1;
}

signed char FmodLibrary::SampleUnlock(FSOUND_SAMPLE* sample)
{
    std::lock_guard<std::mutex> lock(mLock);
    return Known(sample) ? 1 : 0;
}

signed char FmodLibrary::SampleSetLoopPoints(FSOUND_SAMPLE* sample, int loopStart, int loopEnd)
{
    std::lock_guard<std::mutex> lock(mLock);
    // The first two tests leave loopEnd at 0 or more, which the cast to unsigned relies on.
    if (!Known(sample) || loopStart < 0 || loopEnd < loopStart ||
        static_cast<uint32_t>(loopEnd) >= sample->samples->FrameCount())
        return 0;
    sample->loopStart = static_cast<uint32_t>(loopStart);
    sample->loopEnd = static_cast<uint32_t>(loopEnd);
    for (Channel& channel : mChannels)
    {
        // SetLoopRegion takes the end as one past the last frame, so loopEnd 999 goes in as 1000.
        // The voice is there whenever sample is set: PlaySound sets both and Clear resets both.
        if (channel.sample == sample)
            channel.voice->SetLoopRegion(sample->loopStart, sample->loopEnd + 1);
    }
    return 1;
}

unsigned int FmodLibrary::SampleGetLength(FSOUND_SAMPLE* sample)
{
    std::lock_guard<std::mutex> lock(mLock);
    return Known(sample) ? sample->samples->FrameCount() : 0;
}

signed char FmodLibrary::SampleGetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume,
                                           int* pan, int* priority)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (!Known(sample))
        return 0;
    // Callers pass null for values they do not want.
    if (frequency != nullptr)
        *frequency = sample->frequency;
    if (volume != nullptr)
        *volume = sample->volume;
    if (pan != nullptr)
        *pan = sample->pan;
    if (priority != nullptr)
        *priority = sample->priority;
    return 1;
}

unsigned int FmodLibrary::SampleGetMode(FSOUND_SAMPLE* sample)
{
    std::lock_guard<std::mutex> lock(mLock);
    return Known(sample) ? sample->mode : 0;
}

// The caller holds mLock. Before Init and after Close there are no channels, so any number gives
// null, and calls that start here fail without testing mInitialized.
FmodLibrary::Channel* FmodLibrary::FindChannel(int number)
{
    if (number < 0 || static_cast<size_t>(number) >= mChannels.size())
        return nullptr;
    return &mChannels[static_cast<size_t>(number)];
}

// number goes in and out. A given channel is returned even while it plays, for the caller to
// clear; FSOUND_FREE is replaced by the first idle index, so with 0 and 1 sounding and 2 idle it
// becomes 2. Null means a bad number or no idle channel.
FmodLibrary::Channel* FmodLibrary::TakeChannel(int& number)
{
    if (number != FSOUND_FREE)
        return FindChannel(number);
    for (size_t i = 0; i < mChannels.size(); ++i)
    {
        Channel& channel = mChannels[i];
        // The voice of a paused channel is stopped, so the flag is what keeps the channel from
        // being taken. A channel whose sound has ended counts as idle though it still holds the
        // old voice.
        const bool busy = channel.paused || (channel.voice && channel.voice->IsPlaying()) ||
                          (channel.stream && channel.stream->voice->IsPlaying());
        if (!busy)
        {
            number = static_cast<int>(i);
            return &channel;
        }
    }
    return nullptr;
}

// The caller holds mLock. Afterwards the channel is as Init made it.
void FmodLibrary::Clear(Channel& channel)
{
    // A sample's voice was made for this one play, so it leaves the mixer for good.
    if (channel.voice)
    {
        channel.voice->Stop();
        AudioMixer::Instance().Remove(channel.voice);
    }
    // A stream's voice belongs to the stream and stays in the mixer for its next play.
    if (channel.stream)
        channel.stream->voice->Stop();
    channel = Channel();
}

void FmodLibrary::ApplyGains(Channel& channel)
{
    // Volume 128 with pan 64 gives a gain of 0.502, a left factor of 1 and a right factor of 0.5,
    // so the voice gets 0.502 and 0.251. There are 128 steps below the centre and 127 above it,
    // hence the two divisors.
    const float gain = static_cast<float>(channel.volume) / FSOUND_FULL_VOLUME;
    // The pan lowers the other side: 0 is the left alone, 255 the right alone.
    const float left = channel.pan > FSOUND_CENTRE_PAN ? (255 - channel.pan) / 127.0f : 1.0f;
    const float right = channel.pan < FSOUND_CENTRE_PAN ? channel.pan / 128.0f : 1.0f;
    if (channel.voice)
        channel.voice->SetGains(gain * left, gain * right);
    if (channel.stream)
        channel.stream->voice->SetGains(gain * left, gain * right);
}

int FmodLibrary::PlaySound(int number, FSOUND_SAMPLE* sample)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (!Known(sample))
        return -1;
    Channel* channel = TakeChannel(number);
    if (channel == nullptr)
        return -1;
    // Ends whatever the channel held before, including a pause.
    Clear(*channel);
    channel->sample = sample;
    channel->voice = std::make_shared<AudioVoice>(sample->samples);
    // Volume and pan start from the sample's defaults; later changes to the channel leave the
    // sample as it is.
    channel->volume = sample->volume;
    channel->pan = sample->pan;
    channel->looping = (sample->mode & FSOUND_LOOP_NORMAL) != 0;
    channel->voice->SetFrequency(static_cast<uint32_t>(sample->frequency));
    channel->voice->SetLoopRegion(sample->loopStart, sample->loopEnd + 1);
    ApplyGains(*channel);
    channel->voice->Play(channel->looping);
    // Added last, so the mixer does not meet a voice without its frequency, loop region and gains.
    AudioMixer::Instance().Add(channel->voice);
    return number;
}

signed char FmodLibrary::StopSound(int number)
{
    std::lock_guard<std::mutex> lock(mLock);
    Channel* channel = FindChannel(number);
    if (channel == nullptr)
        return 0;
    // An idle channel is cleared as well, and the call still succeeds.
    Clear(*channel);
    return 1;
}

signed char FmodLibrary::SetVolume(int number, int volume)
{
    std::lock_guard<std::mutex> lock(mLock);
    Channel* channel = FindChannel(number);
    if (channel == nullptr)
        return 0;
    // Clamped, so 300 acts as 255. A volume set before playing is lost, since both play calls
    // reset the channel; set it afterwards.
    channel->volume = std::clamp(volume, 0, FSOUND_FULL_VOLUME);
    ApplyGains(*channel);
    return 1;
}

signed char FmodLibrary::SetPaused(int number, signed char paused)
{
    std::lock_guard<std::mutex> lock(mLock);
    Channel* channel = FindChannel(number);
    if (channel == nullptr || (!channel->voice && !channel->stream))
        return 0;
    // Pausing a paused channel or resuming a running one matches neither branch and simply
    // succeeds.
    if (paused != 0 && !channel->paused)
    {
        // Only a channel still sounding can be paused.
        const bool sounding =
            channel->voice ? channel->voice->IsPlaying() : channel->stream->voice->IsPlaying();
        if (!sounding)
            return 0;
        // Tells this stopped voice from one that has ended; TakeChannel and IsPlaying rely on it.
        channel->paused = true;
        if (channel->voice)
            channel->voice->Stop();
        else
            channel->stream->voice->Stop();
    }
    else if (paused == 0 && channel->paused)
    {
        channel->paused = false;
        // Uses the current looping value, which SetLoopMode may have changed during the pause.
        if (channel->voice)
            channel->voice->Play(channel->looping);
        else
            channel->stream->voice->Play(channel->looping);
    }
    return 1;
}

signed char FmodLibrary::SetLoopMode(int number, unsigned int loopMode)
{
    std::lock_guard<std::mutex> lock(mLock);
    Channel* channel = FindChannel(number);
    // The mode must be exactly one of the two values; 0x12, looping joined with the 16-bit flag,
    // is refused.
    if (channel == nullptr || (loopMode != FSOUND_LOOP_OFF && loopMode != FSOUND_LOOP_NORMAL))
        return 0;
    channel->looping = loopMode == FSOUND_LOOP_NORMAL;
    if (channel->voice)
        channel->voice->SetLooping(channel->looping);
    if (channel->stream)
        channel->stream->voice->SetLooping(channel->looping);
    return 1;
}

signed char FmodLibrary::IsPlaying(int number)
{
    std::lock_guard<std::mutex> lock(mLock);
    Channel* channel = FindChannel(number);
    if (channel == nullptr)
        return 0;
    // Asked before the voices, which are stopped during a pause and would answer no.
    if (channel->paused)
        return 1;
    if (channel->voice)
        return channel->voice->IsPlaying() ? 1 : 0;
    if (channel->stream)
        return channel->stream->voice->IsPlaying() ? 1 : 0;
    return 0;
}

FSOUND_STREAM* FmodLibrary::StreamOpenFile(const char* name, unsigned int mode, int)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mInitialized)
            return nullptr;
    }
    std::unique_ptr<AudioStreamSource> source = OpenSource(name);
    if (!source)
        return nullptr;
    auto stream = std::make_unique<FSOUND_STREAM>();
    // The source moves into the voice, which reads from it from then on.
    stream->voice = std::make_shared<AudioStreamVoice>(std::move(source));
    stream->looping = (mode & FSOUND_LOOP_NORMAL) != 0;

    std::lock_guard<std::mutex> lock(mLock);
    // Close may have run while the file was opened. Tested before the voice joins the mixer, so
    // there is nothing to undo.
    if (!mInitialized)
        return nullptr;
    // The voice joins the mixer once, on opening; StreamPlay merely starts it, and StreamClose or
    // Close takes it out.
    AudioMixer::Instance().Add(stream->voice);
    FSOUND_STREAM* kept = stream.get();
    mStreams[kept] = std::move(stream);
    return kept;
}

signed char FmodLibrary::StreamClose(FSOUND_STREAM* stream)
{
    // Outlives the lock, as in SampleFree, so the stream is destroyed with mLock released.
    std::unique_ptr<FSOUND_STREAM> closed;
    std::lock_guard<std::mutex> lock(mLock);
    // The pointer is looked up before it is followed, so an unknown or already closed stream gives
    // 0.
    const auto found = mStreams.find(stream);
    if (found == mStreams.end())
        return 0;
    // Clear uses the stream's voice, so this has to happen while the stream still exists.
    for (Channel& channel : mChannels)
    {
        if (channel.stream == stream)
            Clear(channel);
    }
    stream->voice->Stop();
    AudioMixer::Instance().Remove(stream->voice);
    closed = std::move(found->second);
    mStreams.erase(found);
    return 1;
}

int FmodLibrary::StreamPlay(int number, FSOUND_STREAM* stream)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (mStreams.count(stream) == 0)
        return -1;
    // A stream plays on one channel at a time: from where it was, on the new one.
    for (Channel& channel : mChannels)
    {
        // A plain reset, because Clear would stop the voice. It comes before TakeChannel, so the
        // old channel can be chosen again.
        if (channel.stream == stream)
            channel = Channel();
    }
    Channel* channel = TakeChannel(number);
    if (channel == nullptr)
        return -1;
    Clear(*channel);
    channel->stream = stream;
    // Starts from the mode the stream was opened with, not from an earlier SetLoopMode on a
    // channel.
    channel->looping = stream->looping;
    ApplyGains(*channel);
    stream->voice->Play(channel->looping);
    return number;
}

int FmodLibrary::MaxChannels()
{
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int>(mChannels.size());
}

int FmodLibrary::BufferSize()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mBufferSize;
}

// Null for a channel with a stream or nothing on it, as for a bad number. The shared pointer keeps
// the voice alive after the channel has moved on.
std::shared_ptr<AudioVoice> FmodLibrary::ChannelVoice(int number)
{
    std::lock_guard<std::mutex> lock(mLock);
    Channel* channel = FindChannel(number);
    return channel == nullptr ? nullptr : channel->voice;
}

} // namespace Platform
