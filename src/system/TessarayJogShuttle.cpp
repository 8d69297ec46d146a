#include "system/TessarayJogShuttle.h"

#include "base/TessarayDbg.h"

#include <hidapi/hidapi.h>

#include <QString>

namespace {

constexpr unsigned short kVendorId = 0x0461;
constexpr unsigned short kProductId = 0x0020;
// The reader wakes this often to see whether it is asked to stop.
constexpr int kReadTimeoutMs = 100;

std::string hidText(const wchar_t* text)
{
    return QString::fromWCharArray(text).toStdString();
}

} // namespace

TessarayJogShuttle::TessarayJogShuttle(QObject* uiManager) : m_uiManager(uiManager) {}

TessarayJogShuttle::~TessarayJogShuttle()
{
    close();
}

TessarayResult TessarayJogShuttle::open()
{
    m_device = hid_open(kVendorId, kProductId, nullptr);
    if (!m_device) {
        TSY_LOG("JogShuttle: unable to open device");
        return TSY_E_FAIL;
    }
    wchar_t text[256] = {};
    if (hid_get_manufacturer_string(m_device, text, std::size(text)) == 0)
        TSY_LOG("JogShuttle: Manufacturer: %s", hidText(text).c_str());
    if (hid_get_product_string(m_device, text, std::size(text)) == 0)
        TSY_LOG("JogShuttle: Product: %s", hidText(text).c_str());
    const bool serialRead = hid_get_serial_number_string(m_device, text, std::size(text)) == 0;
    if (serialRead)
        TSY_LOG("JogShuttle: Serial number: %s", hidText(text).c_str());
    start();
    return serialRead ? TSY_OK : -1;
}

void TessarayJogShuttle::run()
{
    unsigned char report[2];
    while (!m_stopRequested) {
        if (hid_read_timeout(m_device, report, sizeof(report), kReadTimeoutMs) < 0) {
            TSY_LOG("JogShuttle: read failed, the keypad is no longer read");
            return;
        }
    }
}

// The reader sends nothing to the interface thread, so waiting for it here cannot block on the
// thread that destroys the controller.
void TessarayJogShuttle::close()
{
    m_stopRequested = true;
    wait();
    if (m_device)
        hid_close(m_device);
    m_device = nullptr;
}
