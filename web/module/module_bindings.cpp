// SPDX-License-Identifier: GPL-3.0-or-later
// What the module shows JavaScript: the Document and CloneRun classes and the catalogue's words.
// Their methods take and give plain values (numbers, strings, arrays, objects, Uint8Array).
#include <emscripten/bind.h>

#include "image/catalogue.h"
#include "image/texts.h"
#include "web/module/js_values.h"
#include "web/module/web_clone_run.h"
#include "web/module/web_document.h"

namespace velquor::web {
namespace {

// A word of the catalogue by its name ("Undo", "FrequencyOutOfRange"), in a language; "" for a
// name the catalogue does not hold. The page takes every caption it shows from here.
std::string Word(const std::string& name, const std::string& language) {
    // WordNamed gives an optional result, so it is dereferenced only in the branch where it holds
    // a word. A misspelt name thus reaches the page as an empty caption, not as an exception.
    const auto word = WordNamed(name);
    // Both arms are std::string, which gives the conditional one type and embind a text it can
    // turn into a JavaScript string. An unknown language code does not lead to "": LanguageOf
    // reads it as English.
    return word ? std::string(Text(*word, LanguageOf(language))) : std::string();
}

using emscripten::class_;

// The quoted names are what pages call, so changing one breaks them, while a C++ method can be
// renamed by changing its pointer alone. An object made with new Document() lives on the module's
// heap until the page calls its delete().
void BindDocument() {
    // A property given one accessor is read-only for the page. So model has no setter here: it
    // changes through chooseModel, whose returned status tells the page when the lock refused the
    // change, which a plain assignment could not report.
    class_<WebDocument>("Document")
        .constructor<>()
        .property("language", &WebDocument::language, &WebDocument::setLanguage)
        .property("decimal", &WebDocument::decimal, &WebDocument::setDecimal)
        .property("model", &WebDocument::model)
        .property("channelCount", &WebDocument::channelCount)
        .property("name", &WebDocument::name)
        .property("modified", &WebDocument::modified)
        .property("locked", &WebDocument::locked, &WebDocument::setLocked)
        .function("chooseModel", &WebDocument::chooseModel)
        .function("newFile", &WebDocument::newFile)
        .function("open", &WebDocument::open)
        .function("save", &WebDocument::save)
        .function("fileBytes", &WebDocument::fileBytes)
        .function("markSaved", &WebDocument::markSaved)
        .function("title", &WebDocument::title)
        .function("question", &WebDocument::question)
        .function("headers", &WebDocument::headers)
        .function("row", &WebDocument::row)
        .function("rowsText", &WebDocument::rowsText)
        .function("cellTakesEntry", &WebDocument::cellTakesEntry)
        .function("entryColumn", &WebDocument::entryColumn)
        .function("enterCell", &WebDocument::enterCell)
        .function("listItems", &WebDocument::listItems)
        .function("toneItems", &WebDocument::toneItems)
        .function("findChannel", &WebDocument::findChannel)
        .function("chooseListItem", &WebDocument::chooseListItem)
        .function("undo", &WebDocument::undo)
        .function("redo", &WebDocument::redo)
        .function("history", &WebDocument::history)
        .function("band", &WebDocument::band)
        .function("changeBand", &WebDocument::changeBand)
        .function("settings", &WebDocument::settings)
        .function("chooseSetting", &WebDocument::chooseSetting)
        .function("describePlan", &WebDocument::describePlan)
        .function("placePlan", &WebDocument::placePlan)
        .function("importCsv", &WebDocument::importCsv)
        .function("exportCsv", &WebDocument::exportCsv)
        .function("paste", &WebDocument::paste)
        .function("copy", &WebDocument::copy)
        .function("setFor", &WebDocument::setFor)
        .function("setToneFor", &WebDocument::setToneFor)
        .function("setTxOffsetFor", &WebDocument::setTxOffsetFor)
        .function("sortChannels", &WebDocument::sortChannels)
        .function("closeGaps", &WebDocument::closeGaps)
        .function("fillSeries", &WebDocument::fillSeries)
        .function("seriesStart", &WebDocument::seriesStart)
        .function("deleteChannels", &WebDocument::deleteChannels)
        .function("insertEmptyChannel", &WebDocument::insertEmptyChannel)
        .function("moveChannels", &WebDocument::moveChannels)
        .function("card", &WebDocument::card)
        .function("image", &WebDocument::image)
        .function("loadRead", &WebDocument::loadRead)
        .function("markWrite", &WebDocument::markWrite);
}

// The first constructor argument is a Document object of this same module, passed by reference,
// and the third is the page's host, taken as a plain val so that it needs no registered type of
// its own.
void BindCloneRun() {
    // WebCloneRun owns its host and engine through unique_ptr and so cannot be copied; the page
    // holds the one instance. Its destructor, which closes the port and timers, runs when the page
    // calls delete() on the object.
    class_<WebCloneRun>("CloneRun")
        .constructor<const WebDocument&, const std::string&, val>()
        .property("direction", &WebCloneRun::direction)
        .property("state", &WebCloneRun::state)
        .function("captions", &WebCloneRun::captions)
        .function("start", &WebCloneRun::start)
        .function("close", &WebCloneRun::close)
        .function("portOpened", &WebCloneRun::portOpened)
        .function("portOpenFailed", &WebCloneRun::portOpenFailed)
        .function("bytesReceived", &WebCloneRun::bytesReceived)
        .function("timerFired", &WebCloneRun::timerFired)
        .function("answer", &WebCloneRun::answer)
        .function("linkLost", &WebCloneRun::linkLost)
        .function("progress", &WebCloneRun::progress)
        .function("result", &WebCloneRun::result);
}

}  // namespace

// The block runs while the module initialises, so these names exist by the time the page gets the
// ready module. A class left out here cannot be reached from JavaScript even though it is linked
// in.
EMSCRIPTEN_BINDINGS(velquor) {
    emscripten::function("word", &Word);
    // Constants are converted once, at registration, and the page reads them as properties of the
    // module, without a call. The std::string makes a text type that embind converts.
    emscripten::constant("version", std::string(VersionText));
    emscripten::constant("productName", std::string(ProductName));
    // The two calls may stand in either order: embind looks up the Document type in CloneRun's
    // constructor after the registrations have run.
    BindDocument();
    BindCloneRun();
}

}  // namespace velquor::web
