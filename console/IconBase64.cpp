/*
 * Holds the window icon as base64 text and turns it into a QIcon on each call. The text is decoded
 * into an in-memory buffer and read as an ICO image. The call returns an empty icon when no image
 * can be read.
 */
#include "console/IconBase64.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPixmap>

namespace {

// A teal tile with a quill over two marsh waves.
constexpr const char* iconText =
    "AAABAAEAgIAAAAEAIAD1BAAAFgAAAIlQTkcNChoKAAAADUlIRFIAAACAAAAAgAgGAAAAwz5hywAABLxJREFUeNrtlsd2FDEQ"
    "RfsjyDlnbPgxcnSO2NjGNtjknHP+CdasWbNmw7qQ4XgOY6lnuqel6irp1Tl3Y7l7nupdhyzDYDAYr7Pq+lcC/hFe+hcCfMgo"
    "fdGEAbVTS/mrFz8TkAOKB+FFWL3wiYB8UD7wK8GahY8E9OGn/GvmZUAtFcv/QEA/KB+Ul2Dt1fcE4gHlAypY/jsC8QIBIEAb"
    "AebNN4JoaVn+uvm3BOIHAkCAHAHm3hCIH5QPbAnWz70mkA62ALPmACSDQ4BXBNIBAkCA5tlw5SWBdIAAEGClAC8IpIMtwIw5"
    "AMlgCbBx5jkBfn7/+tGA83MhgLDyuSWAAAmX7xZg+hkBHpzlM2eAAAmX7xRg0/RTAmFxlb9EHVlsAabMAQhGbvk15XEI8IRA"
    "GPLLry8TBKix+LrLdwqw+fJjAv5oVb6EfBCghuKllJ8jwCMCndOu+H/ly8lrCzBpDkBpihTfEEBQbkuALZMPCRSnTPHLSMoP"
    "ARiLl1a+W4CJBwTy6bT4hgDC7gMBEi7fKcDWifsEmqla/DIS7wYBEi7fLcAlcwC8Fd8QQOg9HQLco9TxX77cu0KAgMWrFGDb"
    "+F1KkVDlS783BAhYvlIB7lBKhC1f/v1tAcbMQQKELL4hgII9WAJsH7tNscNRvpZdJCcAR/m6BRi9RbHCVr6inSQjAFf56gXY"
    "MXqTYoOzfG27sQUYMQcRwVn+XwGU7cchwA2KBf7y9e0IAiRcvlOAneaLMcD90691T7YAw9dJO+zlK95VdAJwlx+hAIuklXrK"
    "X1SNLcCQOVAKe/mKd7WMJcCuoQXSCHf5Wve0kigEqONXf7wCDF4jbbCXr3BHeagXAOV7FmD34FXSBGf52nZTBFuAAXOgBNby"
    "Fe2lDA4B5kkDvOXPRwsESLh8pwB7+udIOlzla9hFVSBAwuXnCDBLkuEpfzYZIEDC5bsF6DMHQglevuC7h8ISYG/fFZJKyPIl"
    "3zskagRA8VwC9M6QRIKUL/SunKgRwLcEKD9HgH290ySZqsVLvx83tgA95kAwlcoXfrc6cAgwRVLpvPgpkIMaAVA8kwD7L14m"
    "aeQV3O4MtEe8AEUKRvFeBZgkSbjLnwSesAW4YA6E4CxfUL4YsAQ4cGGCJOAqX0q2mBApAMpPXICVEqAoTgHOXyKQDhAAAjTP"
    "wfPjBNLBFuCcOWDi28/vbeHME1veIjgEGKOQFFli/nLH2NGWtywsAlRZYh3L1ZbXqwCHzo6SL4osJuTzKeSt+o4gAoRaAN5r"
    "vzeAACNUFfeFR7xR7Cct3POS8lbNZgtwxhxUpCmgh/cV+RxfpJY3c83hM8OkjSpLTDVvljcaBSi7XORtJcDpIQLxk7UajgCF"
    "zBe0MG15Oy5/abpOD1IIqvztC5UpprxFYRUgxH+/UkvXIkNWZLpOmW+uQKHFBHw+hbydPJeVma5TA1SW1gsY6Bi8135v2Wez"
    "suPr4lUuXGaxRT6v6vOS8gYXYGm6T/ZTGf4PWPbZTj/HFzHnzapMyMXUvdwU8mY+pvtkH2mg2BLTyZv5nO4T5qVADVmIOXKi"
    "l4B8spCDBSdcfpMIx3sIyCGrY7D4hMtfOUePXyTARyZ5jh4zIYF3MgwGg/E6fwB3o4361m/zLQAAAABJRU5ErkJggg==";

} // namespace

// Each call decodes the text again; nothing is cached between calls.
QIcon IconBase64::getIcon() {
    QBuffer stream;
    // The decoded bytes are read straight from memory, without a file on disk.
    stream.setData(QByteArray::fromBase64(iconText));
    stream.open(QIODevice::ReadOnly);
    // The format is named and not guessed from the bytes, so reading depends on the toolkit having
    // an ICO reader.
    QImageReader reader(&stream, "ico");
    const QImage image = reader.read();
    stream.close();
    // A failed read gives a null image and returns an empty QIcon instead of an icon with no
    // pixels.
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
