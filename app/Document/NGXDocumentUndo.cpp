// Snapshot undo: every edit that changes the label writes the whole label to a
// file of the document's history folder; undo and redo reload one.
#include "Document/NGXDocument.h"
#include "Document/SnapshotHistory.h"

#include "Object/NCWGroup.h"
#include "Object/NCWTable.h"

#include <QFile>
#include <QFileInfo>
#include <QUndoCommand>

#include <algorithm>

// One transition between two snapshots. Pushing it loads nothing: the engine
// document already holds the later state.
class NGXDocument::SnapshotCommand : public QUndoCommand {
public:
    SnapshotCommand(NGXDocument& document, QString before, QString after, std::vector<int> origin)
        : document_(document),
          before_(std::move(before)),
          after_(std::move(after)),
          origin_(std::move(origin)) {}

    void undo() override {
        document_.loadUndoFile(before_, after_, false, origin_);
        document_.currentStateNgxFile_ = before_;
    }
    void redo() override {
        if (first_) {
            first_ = false;
            return;
        }
        document_.loadUndoFile(after_, before_, true, origin_);
        document_.currentStateNgxFile_ = after_;
    }

private:
    NGXDocument& document_;
    QString before_, after_;
    // Positions of the two snapshots' files, so it holds across every reload.
    std::vector<int> origin_;
    bool first_ = true;
};

void NGXDocument::edit(const std::function<bool(NGXDocument&)>& process) {
    if (process(*this)) {
        updateTableCellSizeIfNeeded();
        registerUndoPoint();
    }
    notifyObjectsParameterModification();
    markNeedsDisplay();
}

void NGXDocument::editWithinTextEditing(const std::function<bool(NGXDocument&)>& process) {
    forEachDelegate([this](NGXDocumentDelegate& d) { d.ngxDocumentWillEditWithinTextEditing(*this); });
    edit(process);
    forEachDelegate([this](NGXDocumentDelegate& d) { d.ngxDocumentDidEditWithinTextEditing(*this); });
}

void NGXDocument::updateTableCellSizeIfNeeded() {
    for (const auto& o : allObjects(false))
        if (auto table = std::dynamic_pointer_cast<NCWTable>(o)) {
            table->updateSize();
            table->updateCellObjectSize(NCWUcpMode::Normal);
        }
}

void NGXDocument::registerUndoPoint() {
    // The snapshots live in the temporary folder, where a cleaner may take
    // them while the label is open. Without the state before it (its file
    // gone and no longer held), this change can have no undo step, nor can
    // the steps whose files went with it: the history starts again here.
    // Nor is there a step where there is no snapshot of the state before
    // (the label's first, or the one of a clear point, could not be
    // written): the history starts at the first snapshot written from here.
    // In every case the label stays changed, so that closing it still asks,
    // and a label with a file is saved as after any change.
    const bool lost = currentStateNgxFile_ && !QFileInfo::exists(*currentStateNgxFile_) &&
                      std::none_of(heldSnapshots_.begin(), heldSnapshots_.end(),
                                   [&](const auto& held) { return held.first == *currentStateNgxFile_; });
    const bool before = currentStateNgxFile_.has_value();
    const std::optional<QString> path = saveTemp();
    if (path && before && !lost) {
        setCurrentState(*path, false);
    } else {
        if (lost) undoManager_.removeAllActions();
        if (lost || !before) {
            currentStateNgxFile_ = path;
            currentStateObjects_ = topLevelIdentities();
        }
        changedPastHistory_ = true;
        noteEdited();
        if (!fileURL_.isEmpty()) autosaveTimer_.start();
    }
    forEachDelegate([this](NGXDocumentDelegate& d) { d.ngxDocumentDidRegisterUndoPoint(*this); });
}

void NGXDocument::clearUndoPoint() {
    // Without a snapshot of the state now, none of the state before may stay
    // current: the next change would make a step back past this point.
    currentStateNgxFile_ = saveTemp();
    currentStateObjects_ = topLevelIdentities();
    // Before its window shows, a restart is the label's set-up (made, opened
    // or chosen in the layout chooser): the label as it is now is the one its
    // file holds. Afterwards it follows a change of the user's (printer,
    // database or address-book link) that is in no undo step now but not in
    // the file either, unless it brought the label back to the file's.
    const QByteArray content =
        currentStateNgxFile_ ? LabelVersions::contentHash(*currentStateNgxFile_) : contentHash();
    if (!window_) cleanContent_ = content;
    else changedPastHistory_ = content.isEmpty() || content != cleanContent_;
    undoManager_.removeAllActions();
    noteEdited();
}

void NGXDocument::noteEdited() {
    const bool edited = isDocumentEdited();
    if (edited == editedShown_) return;
    editedShown_ = edited;
    emit editedChanged(edited);
}

std::optional<QString> NGXDocument::saveTemp() {
    if (!historyFolder_.isEmpty() && !QFileInfo(historyFolder_).isDir()) {
        // Taken from the temporary folder with the files in it (see
        // registerUndoPoint): the snapshots from here on go to a new one.
        historyFolder_ = SnapshotHistory::makeFolder();
    }
    if (historyFolder_.isEmpty()) return std::nullopt;
    const QString path = historyNgxSavePath();
    if (path.isEmpty()) return std::nullopt;
    if (!saveNGX(path)) {
        QFile::remove(path);  // the empty reservation, not a snapshot
        longSelections_.erase(path);
        return std::nullopt;
    }
    snapshotContacts_[path] = sharedContact_;
    auto held = std::make_unique<QFile>(path);
    if (held->open(QIODevice::ReadOnly)) {
        heldSnapshots_.emplace_back(path, std::move(held));
        // Enough for the steps a user undoes and redoes in a row, and few
        // enough descriptors for many open labels; older ones are read from
        // their files alone.
        constexpr size_t kHeld = 8;
        if (heldSnapshots_.size() > kHeld) heldSnapshots_.pop_front();
    }
    return path;
}

std::optional<QString> NGXDocument::reachableSnapshot(const QString& path) {
    if (QFileInfo::exists(path)) return path;
    for (auto& [name, file] : heldSnapshots_) {
        if (name != path) continue;
        // Its file is gone but still open here: a copy in the history
        // folder (made again) is what the engine opens.
        if (!file->seek(0)) return std::nullopt;
        const QByteArray bytes = file->readAll();
        if (!historyFolder_.isEmpty() && !QFileInfo(historyFolder_).isDir())
            historyFolder_ = SnapshotHistory::makeFolder();
        if (historyFolder_.isEmpty()) return std::nullopt;
        const QString copy = SnapshotHistory::reservePath(historyFolder_, QString());
        QFile out(copy);
        if (copy.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
            QFile::remove(copy);
            return std::nullopt;
        }
        return copy;
    }
    return std::nullopt;
}

QString NGXDocument::historyNgxSavePath() {
    const ObjectList top = allObjects(false);
    QStringList indexes;
    for (const auto& s : selectedObjects_)
        for (size_t i = 0; i < top.size(); ++i)
            if (s && top[i] && *s == *top[i]) {
                indexes << QString::number(i);
                break;
            }
    const QString wrapped = QLatin1String(SelectedObjectIndexFilePrefix) + indexes.join(QLatin1Char(',')) +
                            QLatin1String(SelectedObjectIndexFileSuffix);
    // A file name has at most 255 bytes, and the engine saves through one 15
    // longer beside it; the stamp, a counter and the extension take 27. A
    // selection of many objects (all of a full label) is kept here instead,
    // or its edit could have no snapshot and so no undo.
    constexpr qsizetype kNameBytes = 255 - 15 - 27;
    if (wrapped.size() <= kNameBytes) return SnapshotHistory::reservePath(historyFolder_, wrapped);
    const QString path = SnapshotHistory::reservePath(historyFolder_, QString());
    if (!path.isEmpty()) {
        std::vector<int>& kept = longSelections_[path];
        for (const QString& i : indexes) kept.push_back(i.toInt());
    }
    return path;
}

std::vector<int> NGXDocument::snapshotSelection(const QString& path) const {
    if (const auto it = longSelections_.find(path); it != longSelections_.end()) return it->second;
    return selectedObjectIndexes(path);
}

void NGXDocument::setCurrentState(const QString& path, bool isRedo) {
    // Called only outside undo and redo: those set the state themselves.
    (void)isRedo;
    const auto now = topLevelIdentities();
    if (currentStateNgxFile_ && *currentStateNgxFile_ != path) {
        std::vector<int> origin;
        for (const auto& object : now) {
            const auto it = std::find(currentStateObjects_.begin(), currentStateObjects_.end(), object);
            origin.push_back(
                it == currentStateObjects_.end() ? -1 : static_cast<int>(it - currentStateObjects_.begin()));
        }
        undoManager_.stack.push(new SnapshotCommand(*this, *currentStateNgxFile_, path, std::move(origin)));
    }
    currentStateNgxFile_ = path;
    currentStateObjects_ = now;
}

std::vector<std::pair<const void*, std::string>> NGXDocument::topLevelIdentities() {
    std::vector<std::pair<const void*, std::string>> out;
    for (const auto& o : allObjects(false))
        out.emplace_back(o ? o->coreObject() : nullptr, o ? o->className() : "");
    return out;
}

std::vector<int> NGXDocument::selectedObjectIndexes(const QString& path) {
    // The markers are looked for in the file's name alone: the folders above
    // it (the temporary folder the user's environment names) may hold them too.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype open = name.indexOf(QLatin1String(SelectedObjectIndexFilePrefix));
    if (open < 0) return {};
    const qsizetype from = open + 2;
    const qsizetype close = name.indexOf(QLatin1String(SelectedObjectIndexFileSuffix), from);
    if (close < 0) return {};
    std::vector<int> out;
    for (const QString& piece : name.mid(from, close - from).split(QLatin1Char(','))) {
        bool ok = false;
        const int v = piece.toInt(&ok, 10);
        if (ok) out.push_back(v);
    }
    return out;
}

void NGXDocument::loadUndoFile(const QString& undoFilePath, const QString& currentStateFilePath, bool isRedo,
                               const std::vector<int>& origin) {
    // A snapshot taken from the temporary folder (see registerUndoPoint) and
    // no longer held cannot bring its state back: the label stays as it is,
    // and changed.
    const std::optional<QString> reachable = reachableSnapshot(undoFilePath);
    if (!reachable) {
        changedPastHistory_ = true;
        noteEdited();
        return;
    }
    auto counts = [this](int& groups) {
        groups = 0;
        const ObjectList top = allObjects(false);
        for (const auto& o : top)
            if (std::dynamic_pointer_cast<NCWGroup>(o)) ++groups;
        return top.size();
    };
    int gB = 0, gA = 0;
    const size_t B = counts(gB);
    setSelectedObjects({});
    (void)ngx_->open(reachable->toStdString());
    if (const auto it = snapshotContacts_.find(undoFilePath); it != snapshotContacts_.end()) {
        sharedContact_ = it->second;
        currentContact_ = it->second ? std::optional<VCardContact>(*it->second) : std::nullopt;
    }
    const size_t A = counts(gA);

    std::vector<int> chosen;
    if (isRedo) {
        chosen = snapshotSelection(undoFilePath);
    } else {
        // Objects are followed by where the undone edit took each one, not by
        // their boxes: an align or a move can give two objects one box, and
        // objects alike in every property stay told apart.
        const std::vector<int> C = snapshotSelection(currentStateFilePath);
        if (gB == gA && A < B) {
            // the undone edit had added objects
        } else if ((C.empty() && A > B) || gB != gA) {
            // The objects that came back: those the state left did not hold.
            std::vector<bool> kept(A, false);
            for (int at : origin)
                if (at >= 0 && static_cast<size_t>(at) < A) kept[static_cast<size_t>(at)] = true;
            for (size_t i = 0; i < A; ++i)
                if (!kept[i]) chosen.push_back(static_cast<int>(i));
        } else {
            for (int i : C) {
                if (i < 0 || static_cast<size_t>(i) >= origin.size()) continue;
                // An object the edit made in place of another, as many as
                // before: the one it replaced is where it stands.
                const int at = origin[static_cast<size_t>(i)] >= 0 ? origin[static_cast<size_t>(i)]
                               : A == B                            ? i
                                                                   : -1;
                if (at >= 0 && std::find(chosen.begin(), chosen.end(), at) == chosen.end())
                    chosen.push_back(at);
            }
        }
    }
    const ObjectList top = allObjects(false);
    ObjectList selection;
    for (int i : chosen)
        if (i >= 0 && static_cast<size_t>(i) < top.size()) selection.push_back(top[static_cast<size_t>(i)]);
    setSelectedObjects(selection);
    currentStateObjects_ = topLevelIdentities();
    notifyObjectsParameterModification();
    markNeedsDisplay();
    emit snapshotLoaded();
}

void NGXDocument::notifyObjectsParameterModification() {
    forEachDelegate([&](NGXDocumentDelegate& d) { d.ngxDocumentDidChangeSelectedObjectsParameter(*this, selectedObjects_); });
}

void NGXDocument::notifyTableCellSelectionModification() {
    if (selectedObjects_.empty()) return;
    auto table = std::dynamic_pointer_cast<NCWTable>(selectedObjects_.front());
    if (!table) return;
    forEachDelegate([&](NGXDocumentDelegate& d) { d.ngxDocumentDidChangeSelectedTableCell(*this, *table); });
}
