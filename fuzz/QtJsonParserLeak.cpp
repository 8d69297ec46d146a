// Qt 5.15's JSON parser leaks the value of a key that an object holds twice ({"":[""],"":[]}): a
// fault of Qt's, not of the code under test. The leak check skips the parser's own allocations,
// here, around every parse of the program: the fuzz targets link each call of
// QJsonDocument::fromJson to this one (-Wl,--wrap, see CMakeLists.txt), which calls Qt's. A
// suppression by stack would need the slow unwinder on every allocation to get through Qt's
// frames, which made the targets that parse JSON twenty times slower.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <sanitizer/lsan_interface.h>

QJsonDocument qtFromJson(const QByteArray& json, QJsonParseError* error) asm(
    "__real__ZN13QJsonDocument8fromJsonERK10QByteArrayP15QJsonParseError");
QJsonDocument fromJsonOutsideLeakCheck(const QByteArray& json, QJsonParseError* error) asm(
    "__wrap__ZN13QJsonDocument8fromJsonERK10QByteArrayP15QJsonParseError");

QJsonDocument fromJsonOutsideLeakCheck(const QByteArray& json, QJsonParseError* error)
{
    const __lsan::ScopedDisabler outsideLeakCheck;
    return qtFromJson(json, error);
}
