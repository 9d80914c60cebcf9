// SPDX-License-Identifier: GPL-3.0-or-later
// A word store made in memory from a text, for tests that need the loaded
// store without an archive: lines are found as wordStoreLoad finds them (one
// ends at each line feed, and bytes after the last line feed make one more),
// and the text lies in a block of its exact size, so that a read past its end
// is caught by the sanitizers.
#ifndef KROAZER_TESTS_WORD_STORE_FIXTURE_H
#define KROAZER_TESTS_WORD_STORE_FIXTURE_H

#include "search_index.h"
#include "word_store.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class MemoryWordStore {
public:
    MemoryWordStore() = default;
    MemoryWordStore(const MemoryWordStore &) = delete;
    MemoryWordStore &operator=(const MemoryWordStore &) = delete;
    ~MemoryWordStore() { unload(); }

    // Makes text the loaded store, with its index noted afresh.
    void load(const std::string &text)
    {
        unload();
        data_.reset(new unsigned char[text.empty() ? 1 : text.size()]);
        std::memcpy(data_.get(), text.data(), text.size());
        lines_.clear();
        size_t start = 0;
        for (size_t i = 0; i < text.size(); i++) {
            if (text[i] == '\n') {
                lines_.push_back(data_.get() + start);
                start = i + 1;
            }
        }
        if (start < text.size())
            lines_.push_back(data_.get() + start);
        store_ = WordStore{};
        store_.count = static_cast<uint32_t>(lines_.size());
        lines_.push_back(data_.get() + text.size());
        store_.lines = lines_.data();
        store_.data = data_.get();
        wordStore = &store_;
        searchIndexBuild(store_.lines, store_.count);
    }

    // The words, each ended by CR LF, as the loaded store.
    void loadWords(const std::vector<std::string> &words)
    {
        std::string text;
        for (const std::string &word : words)
            text += word + "\r\n";
        load(text);
    }

    // No store is loaded any more (when this one was).
    void unload()
    {
        if (wordStore == &store_) {
            wordStore = nullptr;
            searchIndexRelease();
        }
    }

private:
    WordStore store_{};
    std::unique_ptr<unsigned char[]> data_;
    std::vector<unsigned char *> lines_;
};

#endif
