#include "NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, const void* sender,
                                                          Observer observer) {
    std::lock_guard lock(mutex_);
    Token token = next_++;
    entries_.push_back({token, name, sender, std::make_shared<Observer>(std::move(observer))});
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::post(const QString& name, const void* sender, const QVariantMap& userInfo) {
    // Observers run outside the lock so they may post, add or remove observers;
    // one removed by an earlier observer of the same post is not called.
    std::vector<std::pair<Token, std::shared_ptr<Observer>>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_)
            if (e.name == name && (!e.sender || e.sender == sender))
                matching.emplace_back(e.token, e.observer);
    }
    const Notification notification{name, sender, userInfo};
    for (auto& [token, observer] : matching) {
        {
            std::lock_guard lock(mutex_);
            if (std::none_of(entries_.begin(), entries_.end(),
                             [t = token](const Entry& e) { return e.token == t; }))
                continue;
        }
        (*observer)(notification);
    }
}
