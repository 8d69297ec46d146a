#pragma once
// One decoder thread of a playback clip: a message thread that owns one decoder made for the
// clip's codec and decodes, one frame at a time, the compressed buffer a reader thread put into
// a frame into the picture buffer the clip gave it, then reports to the clip's decodeDone.
//
// queueDecode, cancelDecode and flushDecodes may be called from any thread; they touch only the
// pending map under the request lock and post a message. The thread never holds the request
// lock while it calls into the clip (the clip queues decodes under its own lock).
//
// A cancel drops a pending frame only while the clip still marks it for discard: a frame the
// clip wanted back (or made anew under the same number) after the cancel was posted goes on.

#include "base/TessarayCritSec.h"
#include "base/TessarayMsgThread.h"
#include "buffers/TessarayPlaybackFrame.h"
#include "decode/DecoderChoice.h"

#include <map>
#include <memory>

class TessarayPlaybackClip;

class TessarayDecoderThread : public TessarayMsgThread {
public:
    TessarayDecoderThread(TessarayPlaybackClip* clip, const DecoderClip& media);
    ~TessarayDecoderThread() override;

    // Makes and opens the decoder, then starts the thread; TSY_E_FAIL (thread not started) for
    // a codec without decoder or a decoder that does not open.
    TessarayResult start(void* userData, const char* name) override;
    // Keeps the frame for decoding (a frame already pending under the number stays) and posts
    // MsgDecodeFrame.
    TessarayResult queueDecode(uint32_t frameNumber, std::shared_ptr<TessarayPlaybackFrame> frame);
    TessarayResult cancelDecode(uint32_t frameNumber);
    TessarayResult flushDecodes();
    // Flushes, then quits behind the decodes already queued (never urgently), waits for the
    // thread, and closes the decoder. Returns 0.
    TessarayResult stop(bool urgent) override;

protected:
    TessarayResult handleMessage(TessarayMessage& msg) override;

private:
    TessarayResult decodeOne(uint32_t frameNumber);
    void cancelOne(uint32_t frameNumber);
    void flushAll();

    TessarayPlaybackClip* m_clip;
    DecoderClip m_media;
    std::unique_ptr<TessarayVideoDecoder> m_decoder;
    std::map<uint32_t, std::shared_ptr<TessarayPlaybackFrame>> m_pending;
    TessarayCritSec m_requestLock;
};
