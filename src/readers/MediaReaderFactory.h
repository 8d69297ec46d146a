#pragma once
// Turns a path into an open reader. An ordered list of creators is tried: each stands for one
// reader class and one wrapping-format code and accepts either files with one extension or
// folders. The first creator whose reader opens the path wins, and the caller gets the reader
// with that creator's code, which it stores with the clip and passes back as the hint when it
// reopens the clip: several creators make the same reader for the same extension and differ only
// in the code they report.
//
// The list is filled once, when the factory is made, and never changes, so any thread may ask at
// any time without a lock. The process's factory holds the list of ReaderCreatorList.h.

#include "readers/TessarayMediaFileReader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A reader and the wrapping-format code of the creator that opened it; empty with -1 when none.
struct ReaderMatch {
    std::shared_ptr<TessarayMediaFileReader> reader;
    int32_t formatCode = -1;
};

class MediaReaderFactory {
public:
    class AbstractReaderCreator {
    public:
        // A new reader opened on `path` when the creator takes the path (a folder, or a file with
        // its extension); empty otherwise, and when the reader does not open.
        virtual ReaderMatch create(const std::string& path, bool isFolder) = 0;
        virtual int32_t formatCode() const = 0;
        virtual ~AbstractReaderCreator() = default;
        // The extension of the files it takes, in lower case; empty for folders and bare names.
        const std::string& extension() const { return m_extension; }

    protected:
        AbstractReaderCreator(std::string extension, bool folders);
        // Folders when the creator takes folders; files whose extension is the creator's, in any
        // case. The extension is the text after the last "." of the file name, of any length,
        // and empty when the name has none: files without one go to the creators without one.
        bool accepts(const std::string& path, bool isFolder) const;
        // Opens `reader` on the path without trailing separators: the reader with `code`, or empty.
        static ReaderMatch openWith(std::shared_ptr<TessarayMediaFileReader> reader, const std::string& path,
                                    int32_t code);

    private:
        std::string m_extension; // lower case, may be empty
        bool m_folders;
    };

    // One reader class under one code. `Folders` belongs to the pair: a creator that takes
    // folders takes them under every extension it is registered with. `ConstructionArgs` are
    // what the factory's readers are built with (the still-image reader's pixel format, say).
    template <class Reader, int32_t Code, bool Folders, auto... ConstructionArgs>
    class ReaderCreator : public AbstractReaderCreator {
    public:
        explicit ReaderCreator(std::string extension) : AbstractReaderCreator(std::move(extension), Folders) {}
        ReaderMatch create(const std::string& path, bool isFolder) override
        {
            if (!accepts(path, isFolder))
                return {};
            return openWith(std::make_shared<Reader>(ConstructionArgs...), path, Code);
        }
        int32_t formatCode() const override { return Code; }
    };

    using Creators = std::vector<std::shared_ptr<AbstractReaderCreator>>;

    explicit MediaReaderFactory(Creators creators);
    MediaReaderFactory(const MediaReaderFactory&) = delete;
    MediaReaderFactory& operator=(const MediaReaderFactory&) = delete;

    // The first reader of the creators, in list order, that opens `path` (blanks and tabs at its
    // ends removed); with a hint other than -1 only the creators of that code are tried. A path
    // that is neither a folder nor a file exactly as passed is logged as not found. Empty with
    // code -1 when nothing opens it.
    ReaderMatch findAppropriateReader(const std::string& path, int32_t formatHint = -1) const;

    // The process's factory, with every creator of the system.
    static const MediaReaderFactory& instance();

private:
    const Creators m_creators;
};
