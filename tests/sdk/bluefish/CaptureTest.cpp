/*
 * Captures test bars through card objects and checks what reaches the host, on a simulated board
 * whose clock the tests advance by hand, except for the last one, which runs in real time. A
 * picture goes from an input into a numbered card buffer, either by a single frame-store request
 * or through the capture FIFO, and a buffer read then brings it to host memory. There it is
 * compared with the same tick rendered separately. The rig is installed before a card attaches and
 * outlives it. Field counts and timestamps follow one rule: the interrupt of tick t carries 2 * (t
 * + 1).
 */
#include "CardRig.h"

#include "DecodeRecord.h"
#include "sdk/vcard/PicturePacker.h"
#include "sdk/vcard/TestSignalSource.h"

using bftest::attached;
using bftest::CardRig;
using bftest::set;
using bftest::tickedWait;

namespace {

// What the bars input of a board sends at board tick `tick` (the card took the clock at tick 0).
vcard::CardFramePtr sent(const char* format, vcard::PixelLayout layout, uint64_t tick)
{
    // Renders with a source of its own, so no state carries over from the board's input. The
    // format must be a name parseVideoFormat knows, since its result is dereferenced directly. The
    // 16 is the audio channel count that the HANC test expects back.
    vcard::TestSignalSource bars;
    return bars.render({*vcard::parseVideoFormat(format), layout, 16, tick, false, tick});
}

// With no OVERLAPPED the read finishes inside the call and returns the number of bytes moved
// rather than BLUE_OK, hence the comparison with the size.
std::vector<uint8_t> readBuffer(BlueVelvet4& card, uint32_t tag, uint32_t bytes)
{
    std::vector<uint8_t> host(bytes);
    EXPECT_EQ(card.SystemBufferReadAsync(host.data(), bytes, nullptr, tag, 0), static_cast<int>(bytes));
    return host;
}

// A card object on input A that captured the board's first tick into the buffer of `tag`.
bftest::Card capturedOnce(CardRig& rig, uint32_t memoryFormat, uint32_t tag)
{
    auto card = attached();
    // The order matters: the memory format is set before the capture is requested, and the request
    // is made before the tick, because a capture takes the next frame. The buffer therefore holds
    // tick 0, which callers compare with sent(..., 0).
    EXPECT_EQ(set(*card, bpInputMemoryFormat, memoryFormat), BLUE_OK);
    EXPECT_EQ(card->RenderBufferCapture(tag), BLUE_OK);
    rig.board().advance(1);
    return card;
}

// Compares only as many bytes as the rendered frame has, so a larger host buffer is fine. The size
// test comes first because std::equal would otherwise read past the end of a short one.
bool samePicture(const std::vector<uint8_t>& host, const vcard::CardFrame& frame)
{
    return host.size() >= frame.video.size() && std::equal(frame.video.begin(), frame.video.end(), host.begin());
}

} // namespace

TEST(Capture, InputSyncComesOncePerTickAndLostTicksMakeTheFieldCountJump)
{
    auto board = bftest::cardBoard();
    // The two numbers are the first tick lost and how many are lost: ticks 2 and 3 here.
    board.inputs[0].script = {{vcard::ScriptEvent::Kind::Skip, 2, 2, {}}};
    CardRig rig(board);
    auto input = attached(1, 2);
    auto other = attached(1, 3);

    // Ticks 0 and 1, then 2 and 3 lost on input A (not on input B), then ticks 4 and 5.
    const std::pair<uint64_t, uint32_t> steps[] = {{1, 2}, {1, 4}, {3, 10}, {1, 12}};
    // Rises by one per step, including the step of three ticks, which shows that a single wait
    // spans the lost ticks instead of returning early and being started again.
    uint64_t begun = 0; // waits begun on the board
    for (const auto& [ticks, field] : steps) {
        uint32_t count = 0;
        auto waiter = std::async(std::launch::async, [&] { return input->WaitVideoInputSync(bufFrame, count); });
        // The board may tick only once the thread is registered as waiting. Were it to tick
        // earlier, the interrupt would pass unseen and waiter.get() would block, as nothing else
        // advances the clock.
        ASSERT_TRUE(spinUntil([&] { return bluefish::syncWaiters(rig.board()) >= 1; }));
        EXPECT_EQ(rig.board().advance(ticks), ticks);
        // A thread the tick released no longer counts as waiting, whether or not it ran yet.
        EXPECT_EQ(bluefish::syncWaiters(rig.board()), 0u);
        EXPECT_EQ(bluefish::syncWaitsBegun(rig.board()), ++begun);
        EXPECT_EQ(waiter.get(), BLUE_OK);
        // The third step runs ticks 2, 3 and 4; the first two are lost, so the wait ends at tick 4
        // with 2 * (4 + 1) = 10, a jump from 4.
        EXPECT_EQ(count, field);
    }
    // Input B and the outputs had every interrupt.
    uint32_t count = 0;
    // Tick 6 gives 14 on input B, and the output wait below takes tick 7 and gives 16, so both
    // share the numbering of input A.
    EXPECT_EQ(tickedWait(rig.board(), [&] { return other->WaitVideoInputSync(bufFrame, count); }), BLUE_OK);
    EXPECT_EQ(count, 14u);
    EXPECT_EQ(tickedWait(rig.board(), [&] { return other->WaitVideoOutputSync(bufFrame, count); }), BLUE_OK);
    EXPECT_EQ(count, 16u);
}

TEST(Capture, FifoQueuesCapturedFramesAndCountsWhatItCouldNotKeep)
{
    auto board = bftest::cardBoard();
    board.inputs[0].script = {{vcard::ScriptEvent::Kind::Skip, 9, 1, {}}};
    CardRig rig(board);
    auto card = attached();
    ASSERT_EQ(set(*card, bpInputMemoryFormat, bmfV210), BLUE_OK);
    ASSERT_EQ(card->VideoCaptureStart(), BLUE_OK);
    rig.board().advance(2);

    OVERLAPPED ov;
    BlueCaptureFrameInfo info;
    // Starts at a value the FIFO cannot report here, so the check for 1 proves that the call wrote
    // it. The count is of frames still waiting after this one was taken.
    uint32_t queued = 9;
    ASSERT_EQ(GetVideo_CaptureFrameInfoEx(card.get(), &ov, info, 0, &queued), BLUE_OK);
    EXPECT_EQ(info.bufferId, 0);
    EXPECT_EQ(info.timestamp, 2u);
    EXPECT_EQ(info.videoMode, 8u); // 1080i50
    EXPECT_EQ(info.droppedFrames, 0u);
    EXPECT_EQ(queued, 1u);
    uint32_t bytes = 1;
    EXPECT_TRUE(GetOverlappedResult(card->GetWindowsDriverHandle(), &ov, &bytes, true));
    // Readies the structure for the next call, which uses it again.
    ov.reset();
    // The frame in the buffer is the one the input sent at that tick.
    const auto golden = BlueVelvetGolden(8, bmfV210, bufFrame);
    EXPECT_TRUE(samePicture(readBuffer(*card, kBlueImageTag | 0, golden), *sent("1080i50", vcard::PixelLayout::V210, 0)));

    ASSERT_EQ(GetVideo_CaptureFrameInfoEx(card.get(), &ov, info, 0, &queued), BLUE_OK);
    EXPECT_EQ(info.bufferId, 1);
    EXPECT_EQ(info.timestamp, 4u);
    // An empty FIFO is reported by its own status and a buffer ID of -1, so the ID of an earlier
    // frame is not left behind in info.
    EXPECT_EQ(GetVideo_CaptureFrameInfoEx(card.get(), nullptr, info, 0, &queued), BLUE_NO_FRAME);
    EXPECT_EQ(info.bufferId, -1);

    // Five ticks unread: three buffers are free (one is the host's), two frames are dropped;
    // the lost tick 9 counts as dropped too.
    rig.board().advance(5);
    std::vector<int32_t> buffers;
    while (GetVideo_CaptureFrameInfoEx(card.get(), nullptr, info, 0, &queued) == BLUE_OK)
        buffers.push_back(info.bufferId);
    // Taking buffer 1 gave buffer 0 back to the card. Ticks 2, 3 and 4 therefore fill buffers 2, 3
    // and 0, and ticks 5 and 6 find none free. Frames already queued are kept and the newer ones
    // dropped.
    EXPECT_EQ(buffers, (std::vector<int32_t>{2, 3, 0}));
    EXPECT_EQ(info.droppedFrames, 2u);
    rig.board().advance(3); // ticks 7, 8 kept; 9 lost
    EXPECT_EQ(GetVideo_CaptureFrameInfoEx(card.get(), nullptr, info, 0, &queued), BLUE_OK);
    // The oldest unread frame is that of tick 7: 2 * (7 + 1) = 16.
    EXPECT_EQ(info.timestamp, 16u);
    // The drop count is the one at the time of the call, not of the frame's capture: the frame of
    // tick 7 already reports the loss at tick 9.
    EXPECT_EQ(info.droppedFrames, 3u);

    // Stopped, the FIFO keeps nothing.
    EXPECT_EQ(card->VideoCaptureStop(), BLUE_OK);
    // The frame of tick 8 was still unread when capture stopped, so the empty answer below shows
    // that stopping discards queued frames as well as ending new ones.
    rig.board().advance(1);
    EXPECT_EQ(GetVideo_CaptureFrameInfoEx(card.get(), nullptr, info, 0, &queued), BLUE_NO_FRAME);
}

TEST(Capture, FrameStoreCapturesTheNextFrameIntoTheBufferAsked)
{
    CardRig rig;
    auto card = attached();
    ASSERT_EQ(set(*card, bpInputMemoryFormat, bmfYuv422_8), BLUE_OK);
    const auto golden = BlueVelvetGolden(8, bmfYuv422_8, bufFrame);
    ASSERT_EQ(card->RenderBufferCapture(kBlueImageTag | 1), BLUE_OK);
    rig.board().advance(1);
    ASSERT_EQ(card->RenderBufferCapture(kBlueImageTag | 2), BLUE_OK);
    // Two ticks follow a single request. The buffer must keep tick 1 and not tick 2, because a
    // request is used up by one frame.
    rig.board().advance(2);

    const auto layout = vcard::PixelLayout::Uyvy8;
    EXPECT_TRUE(samePicture(readBuffer(*card, kBlueImageTag | 1, golden), *sent("1080i50", layout, 0)));
    EXPECT_TRUE(samePicture(readBuffer(*card, kBlueImageTag | 2, golden), *sent("1080i50", layout, 1)));
    EXPECT_FALSE(samePicture(readBuffer(*card, kBlueImageTag | 2, golden), *sent("1080i50", layout, 2)));
    // Buffer 0 was never asked for, so it must still read as zeros; a capture into the wrong
    // buffer would show here.
    const auto never = readBuffer(*card, kBlueImageTag | 0, golden);
    EXPECT_TRUE(std::all_of(never.begin(), never.end(), [](uint8_t b) { return b == 0; }));

    // Only picture buffers can be captured into, and their numbers run from 0 to 3, so a HANC tag
    // and buffer 4 are both refused.
    EXPECT_EQ(card->RenderBufferCapture(kBlueHancTag | 1), BLUE_INVALID_ARG);
    EXPECT_EQ(card->RenderBufferCapture(kBlueImageTag | 4), BLUE_INVALID_ARG);
}

TEST(Capture, AsyncReadsCompleteOnTheirObjectWithPictureAndHancOfTheFrame)
{
    CardRig rig;
    // Captured under the 4K image tag but read below under the plain one: both tags reach the same
    // buffer 3.
    auto card = capturedOnce(rig, bmfV210, kBlueImageTag4K | 3);

    const auto golden = BlueVelvetGolden(8, bmfV210, bufFrame);
    std::vector<uint8_t> picture(golden);
    OVERLAPPED ov;
    // With an OVERLAPPED the call returns BLUE_OK for a read that was accepted; the byte count
    // comes from GetOverlappedResult.
    ASSERT_EQ(card->SystemBufferReadAsync(picture.data(), golden, &ov, kBlueImageTag | 3), BLUE_OK);
    uint32_t bytes = 0;
    // Asking without the card's handle fails and leaves the read pending, so the next call with
    // the right handle can still collect it.
    EXPECT_FALSE(GetOverlappedResult(nullptr, &ov, &bytes, true));
    ASSERT_TRUE(GetOverlappedResult(card->GetWindowsDriverHandle(), &ov, &bytes, true));
    EXPECT_EQ(bytes, golden);
    ov.reset();
    EXPECT_FALSE(GetOverlappedResult(card->GetWindowsDriverHandle(), &ov, &bytes, false)); // nothing pending
    const auto frame = sent("1080i50", vcard::PixelLayout::V210, 0);
    EXPECT_TRUE(samePicture(picture, *frame));

    // HANC: the frame's 16 channels (24 significant bits) and its timecode.
    std::vector<uint32_t> hanc(kBlueHancBufferBytes / 4);
    EXPECT_EQ(card->SystemBufferReadAsync(hanc.data(), kBlueHancBufferBytes, nullptr, kBlueHancTag4K | 3),
              static_cast<int>(kBlueHancBufferBytes));
    std::vector<uint8_t> audio(256256);
    auto record = bftest::decodeRecord(audio.data(), 0x3FCFF);
    ASSERT_TRUE(hanc_decoder_ex(33, hanc.data(), &record));
    ASSERT_EQ(frame->audioChannels, 16u);
    ASSERT_EQ(record.samplesDecoded, frame->audio.size());
    for (size_t i = 0; i < frame->audio.size(); ++i) {
        const auto v = static_cast<uint32_t>(frame->audio[i]);
        // A decoded sample takes three bytes, lowest first, and holds the top 24 bits of the
        // 32-bit source sample. For 0x12345600 the byte at offset 2 is 0x12 and the one at offset
        // 1 is 0x34.
        ASSERT_EQ(audio[3 * i + 2], static_cast<uint8_t>(v >> 24)) << i;
        ASSERT_EQ(audio[3 * i + 1], static_cast<uint8_t>(v >> 16)) << i;
    }
    // 01:00:00:00 as the RP188 word; SD VITC and external LTC absent.
    EXPECT_EQ(record.timecode(0), 0x0001000000000000u);
    EXPECT_EQ(record.timecode(1), record.timecode(0));
    EXPECT_EQ(record.timecode(2), kHancNoTimecode);
    EXPECT_EQ(record.timecode(3), kHancNoTimecode);

    // The bars carry no ancillary data: the VANC read moves nothing.
    std::vector<uint8_t> vanc(kBlueVancBufferBytes);
    // The 0 is a byte count, as for the other reads without an OVERLAPPED: having nothing to move
    // is not an error.
    EXPECT_EQ(card->SystemBufferReadAsync(vanc.data(), kBlueVancBufferBytes, nullptr, kBlueVancTag | 3), 0);

    // Refused reads.
    EXPECT_EQ(card->SystemBufferReadAsync(nullptr, 16, nullptr, kBlueImageTag), BLUE_INVALID_ARG);
    EXPECT_EQ(card->SystemBufferReadAsync(picture.data(), 16, nullptr, 0x2000), BLUE_INVALID_ARG);
    EXPECT_EQ(card->SystemBufferReadAsync(picture.data(), 16, nullptr, kBlueImageTag | 4), BLUE_INVALID_ARG);
}

TEST(Capture, StridedReadsOfFourQuadrantInputsJoinTheWholePicture)
{
    auto board = bftest::cardBoard("2048x1080p25", 4, 0);
    for (int q = 0; q < 4; ++q)
        board.inputs[static_cast<size_t>(q)].quadrant = q;
    CardRig rig(board);
    const uint32_t mode = 36; // 2048x1080p25
    const uint32_t lineBytes = BlueVelvetLineBytes(mode, bmfV210);
    const uint32_t lines = BlueVelvetFrameLines(mode, bufFrame);
    // A destination row is two quadrant lines long, so each read skips the half row that belongs
    // to its neighbour.
    const uint32_t pitch = 2 * lineBytes;
    std::vector<bftest::Card> cards;
    for (uint32_t i = 0; i < 4; ++i) {
        cards.push_back(attached(1, 2 + i));
        auto& c = *cards.back();
        ASSERT_EQ(set(c, bpInputMemoryFormat, bmfV210), BLUE_OK);
        ASSERT_EQ(set(c, bpDmaLineBytes, lineBytes), BLUE_OK);
        ASSERT_EQ(set(c, bpDmaLines, lines), BLUE_OK);
        ASSERT_EQ(set(c, bpDmaDestinationPitch, pitch), BLUE_OK);
        ASSERT_EQ(c.RenderBufferCapture(kBlueImageTag4K | 0), BLUE_OK);
    }
    // All four captures were requested before this single tick, so the quadrants belong to the
    // same moment.
    rig.board().advance(1);

    // 0xEE marks bytes no read has touched. The check that none remain relies on the picture
    // itself holding no such byte.
    std::vector<uint8_t> joined(static_cast<size_t>(pitch) * 2 * lines, 0xEE);
    const size_t offsets[] = {0, lineBytes, static_cast<size_t>(lines) * pitch, static_cast<size_t>(lines) * pitch + lineBytes};
    std::vector<OVERLAPPED> ovs(4);
    for (uint32_t i = 0; i < 4; ++i) {
        // Right-hand quadrants start one quadrant line into the row, so their span is shorter by
        // that much. Quadrant 3 then ends exactly at the end of the joined picture; the full pitch
        // * lines would run past it.
        const uint32_t bytes = pitch * lines - (i & 1) * lineBytes;
        ASSERT_EQ(cards[i]->SystemBufferReadAsync(joined.data() + offsets[i], bytes, &ovs[i], kBlueImageTag4K | 0), BLUE_OK);
    }
    for (uint32_t i = 0; i < 4; ++i) {
        uint32_t n = 0;
        ASSERT_TRUE(GetOverlappedResult(cards[i]->GetWindowsDriverHandle(), &ovs[i], &n, true));
    }
    EXPECT_TRUE(std::none_of(joined.begin(), joined.end(), [](uint8_t b) { return b == 0xEE; })); // all written

    // Each half line holds the samples of the whole 4K picture at its place.
    const auto whole = sent("4096x2160p25", vcard::PixelLayout::V210, 0);
    vcard::PlanarLine wholeLine(4096);
    vcard::PlanarLine half(2048);
    // Rows from both halves, with 1079 and 1080 on either side of the seam and 2159 as the last
    // line.
    for (int row : {0, 500, 1079, 1080, 1600, 2159}) {
        vcard::unpackLine(vcard::PixelLayout::V210, whole->video.data() + static_cast<size_t>(row) * whole->rowBytes, wholeLine);
        for (int side = 0; side < 2; ++side) {
            // Lines are compared as samples, not packed bytes. V210 packs pixels in groups of six
            // and 2048 is not a multiple of six, so the right half is packed differently from the
            // same pixels within a 4096 line.
            vcard::unpackLine(vcard::PixelLayout::V210, joined.data() + static_cast<size_t>(row) * pitch + side * lineBytes, half);
            EXPECT_TRUE(std::equal(half.y.begin(), half.y.end(), wholeLine.y.begin() + side * 2048)) << row << " " << side;
            // Chroma has half the horizontal samples of luma, so the right half starts at 1024
            // instead of 2048.
            EXPECT_TRUE(std::equal(half.cr.begin(), half.cr.end(), wholeLine.cr.begin() + side * 1024)) << row << " " << side;
        }
    }
}

TEST(Capture, DetachReleasesAThreadWaitingForTheCard)
{
    CardRig rig;
    auto card = attached();
    // A second object on the same card keeps the card in use after the first detaches, which
    // separates the effect of one Detach from that of the last object leaving.
    auto watcher = attached();
    uint32_t count = 0;
    auto waiter = std::async(std::launch::async, [&] { return card->WaitVideoInputSync(bufFrame, count); });
    ASSERT_TRUE(spinUntil([&] { return bluefish::syncWaiters(rig.board()) >= 1; }));
    // No tick is given here, so only the detach can end the wait. A wait cut short reports
    // BLUE_SHUT_DOWN, while one begun after the detach, as at the end, reports BLUE_FAIL.
    EXPECT_EQ(card->Detach(), BLUE_OK);
    EXPECT_EQ(waiter.get(), BLUE_SHUT_DOWN);

    // With the last object gone the card lets its board's clock go.
    EXPECT_EQ(rig.board().advance(1), 1u);
    watcher.reset();
    EXPECT_EQ(rig.board().advance(1), 0u);
    EXPECT_EQ(card->WaitVideoInputSync(bufFrame, count), BLUE_FAIL); // detached
}

TEST(Capture, RgbMemoryFormatsCarryTheSignalAsCardRgbWords)
{
    CardRig rig;
    auto card = capturedOnce(rig, bmfRgb10, kBlueImageTag | 0);
    const auto host = readBuffer(*card, kBlueImageTag | 0, BlueVelvetGolden(8, bmfRgb10, bufFrame));

    // The bars start with grey (equal chroma): red, green and blue all equal the luma; each
    // little-endian word holds red at bits 22-31, green 12-21, blue 2-11.
    const auto frame = sent("1080i50", vcard::PixelLayout::V210, 0);
    vcard::PlanarLine line(1920);
    vcard::unpackLine(vcard::PixelLayout::V210, frame->video.data(), line);
    // Checked first because the expected word below holds only for neutral chroma, 512 in 10 bits.
    // With any colour the three components would differ from the luma.
    ASSERT_EQ(line.cb[0], 512);
    ASSERT_EQ(line.cr[0], 512);
    const uint32_t y = line.y[0];
    // The top byte is cast before shifting because a uint8_t is promoted to int, where a shift by
    // 24 could reach the sign bit. A luma of 512 would give the word 0x80200800.
    const uint32_t word = host[0] | host[1] << 8 | host[2] << 16 | static_cast<uint32_t>(host[3]) << 24;
    EXPECT_EQ(word, y << 22 | y << 12 | y << 2);
    // The row is 1920 words.
    EXPECT_EQ(BlueVelvetLineBytes(8, bmfRgb10), 1920u * 4);
}

TEST(Capture, OnARealClockEachWaitReturnsAtALaterInterrupt)
{
    auto board = bftest::cardBoard("720p60");
    board.manualClock = false;
    CardRig rig(board);
    auto card = attached();
    uint32_t last = 0;
    for (int i = 0; i < 4; ++i) {
        // The number of interrupts that pass between two waits depends on scheduling, so no exact
        // count is expected: only an even one, as a frame is two fields, and one higher than the
        // last.
        uint32_t count = 0;
        ASSERT_EQ(card->WaitVideoInputSync(bufFrame, count), BLUE_OK);
        EXPECT_EQ(count % 2, 0u);
        EXPECT_GT(count, last);
        last = count;
    }
}
