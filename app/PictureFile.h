#pragma once

#include <QByteArray>
#include <QString>

// Qt's readers give a JPEG, BMP or GIF file that ends too soon as a whole
// picture: what the file lacks is made up (grey, black or the background),
// and such a picture would go onto the label as if it were the file's. The
// structure of these files tells where the picture's data ends, so a file
// cut short is known before it is read.
class PictureFile {
public:
    // True where the bytes begin a JPEG, BMP or GIF file whose picture data
    // ends before the file does; false for whole files and for every other
    // kind of file, which its reader refuses when it is damaged.
    static bool isCutShort(const QByteArray& bytes);
    // The same of a file; a file that cannot be read is left to its reader.
    static bool isCutShort(const QString& path);
};
