#include "AddressBook.h"

#include "Contacts/VCardReader.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <set>

std::string AddressBook::madeIdentifier(const QString& fileName, size_t index, const VCardContact& c) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(fileName.toUtf8());
    for (const std::string& part : {std::to_string(index), c.fullName, c.namePrefix, c.givenName, c.middleName,
                                    c.familyName, c.nameSuffix, c.organizationName}) {
        hash.addData(QByteArrayView("\n"));
        hash.addData(QByteArrayView(part.data(), qsizetype(part.size())));
    }
    return "nuvex-card-" + hash.result().toHex().toStdString();
}

AddressBook& AddressBook::shared() {
    static AddressBook book;
    return book;
}

QString AddressBook::folder() {
    std::lock_guard lock(mutex_);
    if (folder_.isEmpty())
        folder_ =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/contacts");
    return folder_;
}

void AddressBook::setFolder(const QString& folder) {
    std::lock_guard lock(mutex_);
    folder_ = folder;
    stamp_.clear();
    contacts_.clear();
}

void AddressBook::refreshLocked() {
    if (folder_.isEmpty())
        folder_ =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/contacts");
    const QFileInfoList files = QDir(folder_).entryInfoList(
        {QStringLiteral("*.vcf"), QStringLiteral("*.VCF")}, QDir::Files, QDir::Name);
    QString stamp;
    for (const QFileInfo& f : files)
        stamp += f.fileName() + u'\t' + QString::number(f.size()) + u'\t' +
                 QString::number(f.lastModified().toMSecsSinceEpoch()) + u'\n';
    if (stamp == stamp_ && !stamp.isEmpty()) return;
    contacts_.clear();
    std::set<std::string> taken;
    for (const QFileInfo& f : files) {
        std::optional<VCardReader::Result> read = VCardReader::readFile(f.absoluteFilePath().toStdString());
        if (!read) continue;
        for (size_t i = 0; i < read->contacts.size(); ++i) {
            VCardContact& c = read->contacts[i];
            // UID is optional in vCard 3.0, and contacts are found by their
            // identifier: a card without one gets one made of where it is
            // and what it says, the same at every reading of the same file.
            // So does a card whose UID an earlier card holds (an updated
            // export imported beside the old one), or picking it would put
            // the earlier card's values on the label.
            if (c.identifier.empty() || taken.count(c.identifier))
                c.identifier = madeIdentifier(f.fileName(), i, c);
            taken.insert(c.identifier);
        }
        contacts_.insert(contacts_.end(), read->contacts.begin(), read->contacts.end());
    }
    stamp_ = stamp;
}

std::vector<VCardContact> AddressBook::contacts() {
    std::lock_guard lock(mutex_);
    refreshLocked();
    return contacts_;
}

std::optional<VCardContact> AddressBook::contact(const std::string& identifier) {
    if (identifier.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    refreshLocked();
    for (const VCardContact& c : contacts_)
        if (c.identifier == identifier) return c;
    return std::nullopt;
}
