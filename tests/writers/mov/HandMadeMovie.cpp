#include "HandMadeMovie.h"

namespace {

std::shared_ptr<MovAtom> container(uint32_t type, std::initializer_list<std::shared_ptr<MovAtom>> children)
{
    auto atom = std::make_shared<MovAtom>(type);
    for (const auto& child : children)
        atom->addChild(child);
    return atom;
}

std::shared_ptr<MovAtom> stsd(const std::shared_ptr<MovAtom>& entry)
{
    auto atom = std::make_shared<MovAtom>(fourCC("stsd"));
    addVersionAndFlags(*atom);
    atom->addProperty(int32Field(1));
    atom->addChild(entry);
    return atom;
}

} // namespace

HandMadeMovie::HandMadeMovie(const std::string& path, const MovieSetup& setup) : m_setup(setup)
{
    m_file = fopen(path.c_str(), "w+b");
    m_writer = std::make_unique<CachedFileWriter>(m_file);
    const TrakParams& v = setup.video;
    auto tref = std::make_shared<Tref>();
    tref->setTimecodeTrackId(3);
    auto videoTrak = buildTrack(m_video, 1, v, uint32_t(v.timeScale), fourCC("vide"), {std::make_shared<Vmhd>()},
                                makeVideoEntry(setup.entry, v), uint32_t(v.frameDuration), 0, tref);
    const TrakParams& s = setup.sound;
    const bool aac = s.fourCC == fourCC("mp4a");
    auto soundTrak = buildTrack(m_sound, 2, s, uint32_t(s.sampleRate), fourCC("soun"), {std::make_shared<Smhd>()},
                                aac ? makeAACSoun(s) : makeSoun(s), aac ? s.samplesPerFrame : 1,
                                aac ? 0 : uint32_t(s.channels * s.bitsPerSample / 8), nullptr);
    const TrakParams& t = setup.timecode;
    auto timecodeTrak = buildTrack(m_timecode, 3, t, uint32_t(t.timeScale), fourCC("tmcd"),
                                   {std::make_shared<Gmhd>(), std::make_shared<Tmcd>()}, makeTmcdData(t),
                                   uint32_t(t.frameDuration), 4, nullptr);

    m_mvhd = std::make_shared<Mvhd>(v.timeScale, 0, 0);
    m_mvhd->setNextTrackId(4);
    auto moov = container(fourCC("moov"), {m_mvhd, videoTrak, soundTrak, timecodeTrak});
    Ftyp(setup.brand).write(*m_writer);
    moov->write(*m_writer);
    m_mdat = std::make_unique<MdatWriter>(*m_writer);
    m_mdat->start();

    if (!aac)
        m_pcm.assign(size_t(setup.samplesPerFrame) * uint32_t(s.channels * s.bitsPerSample / 8), 0);
}

HandMadeMovie::~HandMadeMovie() { close(); }

std::shared_ptr<MovAtom> HandMadeMovie::buildTrack(Track& track, int32_t id, const TrakParams& params,
                                                   uint32_t mediaScale, uint32_t handler,
                                                   std::vector<std::shared_ptr<MovAtom>> headers,
                                                   std::shared_ptr<MovAtom> entry, uint32_t sampleDuration,
                                                   uint32_t sampleSize, std::shared_ptr<Tref> tref)
{
    const uint32_t limit = params.frameLimit;
    track.tkhd = std::make_shared<Tkhd>(id, params.width, params.height, 0, 0);
    track.edts = std::make_shared<Edts>();
    track.mdhd = std::make_shared<Mdhd>(mediaScale);
    track.stts = std::make_shared<Stts>(sampleDuration);
    track.stsc = std::make_shared<Stsc>(24);
    std::shared_ptr<MovAtom> sizeTable;
    if (sampleSize)
        sizeTable = track.stsz = std::make_shared<FixedSizeStsz>(sampleSize);
    else
        sizeTable = track.sizes = std::make_shared<Stsz>(limit * 4);
    if (params.use32BitOffsets)
        track.stco = std::make_shared<Stco32>(limit);
    else
        track.stco = std::make_shared<Stco64>(limit);
    auto stbl = container(fourCC("stbl"), {stsd(entry), track.stts, track.stsc, sizeTable, track.stco});
    auto minf = std::make_shared<MovAtom>(fourCC("minf"));
    for (const auto& header : headers)
        minf->addChild(header);
    minf->addChild(std::make_shared<Hdlr>(fourCC("dhlr"), fourCC("alis")));
    minf->addChild(std::make_shared<Dinf>());
    minf->addChild(stbl);
    auto mdia = container(fourCC("mdia"), {track.mdhd, std::make_shared<Hdlr>(fourCC("mhlr"), handler), minf});
    auto trak = std::make_shared<MovAtom>(fourCC("trak"));
    trak->addChild(track.tkhd);
    if (tref)
        trak->addChild(tref);
    trak->addChild(track.edts);
    trak->addChild(mdia);
    return trak;
}

bool HandMadeMovie::hasRoom(const Track& track, uint32_t samples)
{
    return track.stco->room() > 0 && track.stsc->room() > 0 && (!track.sizes || track.sizes->room() >= samples);
}

bool HandMadeMovie::appendChunk(Track& track, const std::vector<uint8_t>& data, uint32_t samples,
                                uint32_t movieDuration, uint32_t mediaDuration)
{
    const int64_t offset = m_mdat->endOffset();
    if (!track.stco->addChunkOffset(uint64_t(offset)) || !track.stsc->addChunk(samples))
        return false;
    if (!m_mdat->append(data.data(), uint32_t(data.size())))
        return false;
    if (track.sizes)
        track.sizes->addSizes({uint32_t(data.size())});
    else
        track.stsz->addSamples(samples);
    track.samples += samples;
    track.movieDuration += movieDuration;
    track.mediaDuration += mediaDuration;
    return true;
}

bool HandMadeMovie::addFrame()
{
    const TrakParams& v = m_setup.video;
    const uint32_t frameTime = uint32_t(v.frameDuration);
    const uint32_t frameNumber = m_setup.startFrame + m_video.samples;
    const std::vector<uint8_t> timecode = {uint8_t(frameNumber >> 24), uint8_t(frameNumber >> 16),
                                           uint8_t(frameNumber >> 8), uint8_t(frameNumber)};
    const uint32_t sampleRate = uint32_t(m_setup.sound.sampleRate);
    const bool aac = !m_setup.aacPackets.empty();
    const uint32_t soundSamples = aac ? 1 : m_setup.samplesPerFrame;
    const uint32_t soundMediaTime = aac ? m_setup.sound.samplesPerFrame : m_setup.samplesPerFrame;
    const uint32_t soundMovieTime = uint32_t(uint64_t(soundMediaTime) * uint32_t(v.timeScale) / sampleRate);
    if (!hasRoom(m_video, 1) || !hasRoom(m_sound, soundSamples) || !hasRoom(m_timecode, 1))
        return false;
    const auto& picture = m_setup.frames[m_video.samples % m_setup.frames.size()];
    bool ok = appendChunk(m_video, picture, 1, frameTime, frameTime);
    const auto& sound = aac ? m_setup.aacPackets[m_video.samples % m_setup.aacPackets.size()] : m_pcm;
    ok = appendChunk(m_sound, sound, soundSamples, soundMovieTime, soundMediaTime) && ok;
    return appendChunk(m_timecode, timecode, 1, frameTime, frameTime) && ok;
}

bool HandMadeMovie::refresh(Track& track)
{
    bool ok = track.stts->setSampleCount(*m_writer, track.samples);
    ok = track.stsc->writeEntries(*m_writer) && ok;
    ok = (track.sizes ? track.sizes->writeEntries(*m_writer) : track.stsz->writeCount(*m_writer)) && ok;
    ok = track.stco->writeEntries(*m_writer) && ok;
    ok = track.tkhd->update(*m_writer, track.movieDuration, 0) && ok;
    ok = track.edts->elst().setDuration(*m_writer, track.movieDuration) && ok;
    return track.mdhd->update(*m_writer, track.mediaDuration) && ok;
}

bool HandMadeMovie::refreshHeaders()
{
    bool ok = refresh(m_video);
    ok = refresh(m_sound) && ok;
    ok = refresh(m_timecode) && ok;
    ok = m_mvhd->update(*m_writer, m_video.movieDuration, 0) && ok;
    return m_writer->flush() && ok;
}

void HandMadeMovie::close()
{
    if (!m_file)
        return;
    m_mdat.reset();
    m_writer.reset();
    fclose(m_file);
    m_file = nullptr;
}
