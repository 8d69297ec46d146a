#pragma once
// Still pictures for the test signal's picture sequence: seeded noise with a bright box that
// moves from one picture to the next, so that recorded frames differ.

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <random>
#include <string>

// Pictures of seeded noise with a bright box that moves from one to the next.
inline void writeMovingPictures(const std::string& folder, int count, int width, int height)
{
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
        QImage picture(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = qRgb(int(random() & 0xff), int(random() & 0xff), int(random() & 0xff));
        }
        for (int y = 0; y < height / 4; ++y)
            for (int x = 0; x < width / 4; ++x)
                picture.setPixel(x + i * width / 8, y + i * height / 8, qRgb(250, 250, 250));
        ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/pic" + std::to_string(i) + ".png")));
    }
}
