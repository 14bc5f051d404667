#include "engine/errors.h"
#include "tests/support/failure_of.h"
#include "tests/support/unreadable_small_files.h"
#include "translation/resource_strings.h"
#include "translation/tlangcore.h"
#include "translation/tlangmanager.h"
#include "translation/tlangtranslator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

// Googletest finds PrintTo by the namespace of its argument, so the function must stand in
// QString's namespace. The macros open that namespace if Qt was built with one and are empty
// otherwise.
QT_BEGIN_NAMESPACE
// Failures show texts as they are.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace quorvel::translation {
namespace {

using quorvel::test::failureOf;

// A stand-in form: text properties by name, components by name, and a count
// of the keys applied to it.
struct FakeNode {
    QString className;
    std::map<QString, QString> texts;  // property names in lower case
    std::map<QString, std::shared_ptr<FakeNode>> components;
    // Grows with each accepted setText, even when the text is the same as before, so zero proves
    // that nothing was written.
    int assignments = 0;

    QString text(const QString& name) const {
        const auto found = texts.find(name.toLower());
        return found == texts.end() ? QStringLiteral("<none>") : found->second;
    }
};

// Gives translators access to a FakeNode. Each ownedComponent call builds a new target on the
// shared node, so whatever must last belongs in the node and not in the target.
class FakeTarget : public PropertyTarget {
  public:
    explicit FakeTarget(std::shared_ptr<FakeNode> node) : node_(std::move(node)) {}
    QString formClassName() const override { return node_->className; }
    // "Refuses" is reported as a text property although no node stores it. Callers therefore go on
    // to setText, where the refusal is raised.
    std::optional<PropertyKind> propertyKind(const QString& name) const override {
        if (name.compare(QLatin1String("Refuses"), Qt::CaseInsensitive) == 0) {
            return PropertyKind::Text;
        }
        return node_->texts.count(name.toLower()) ? std::optional(PropertyKind::Text)
                                                  : std::nullopt;
    }
    void setInteger(const QString&, qint64) override {}
    void setEnumeration(const QString&, const QString&) override {}
    void setFloat(const QString&, double) override {}
    void setSet(const QString&, const QStringList&) override {}
    void setText(const QString& name, const QString& text) override {
        if (name.compare(QLatin1String("Refuses"), Qt::CaseInsensitive) == 0) {
            // Thrown before the text is stored or counted, so a refused key leaves the node as it
            // was.
            throw Exception("refused");
        }
        node_->texts[name.toLower()] = text;
        ++node_->assignments;
    }
    std::unique_ptr<PropertyTarget> objectProperty(const QString&) override { return nullptr; }
    // The name is lowered before the search, so components must be stored under lower-case keys,
    // as "btn_open" is.
    std::unique_ptr<PropertyTarget> ownedComponent(const QString& name) override {
        const auto found = node_->components.find(name.toLower());
        return found == node_->components.end() ? nullptr
                                                : std::make_unique<FakeTarget>(found->second);
    }

  private:
    std::shared_ptr<FakeNode> node_;
};

// A form with a caption and a button "btn_open" with a caption.
std::shared_ptr<FakeNode> fakeForm(const QString& className) {
    auto form = std::make_shared<FakeNode>();
    form->className = className;
    form->texts["caption"] = "design";
    auto button = std::make_shared<FakeNode>();
    button->texts["caption"] = "Open";
    form->components["btn_open"] = button;
    return form;
}

// at() throws for a form without "btn_open", so this suits only forms made by fakeForm.
QString buttonCaption(const FakeNode& form) {
    return form.components.at("btn_open")->text("Caption");
}

class LangCoreTest : public testing::Test {
  protected:
    // Creates the folder on every call, so naming one is enough to have it. The path ends in a
    // slash, the form in which LangsDir is compared below.
    QString folder(const QString& name) const {
        QDir(dir_.path()).mkpath(name);
        return dir_.path() + u'/' + name + u'/';
    }

    // A failed ASSERT_TRUE leaves only this helper; the test itself goes on with the failure
    // recorded. The file is closed on return, so its bytes are there before a core reads the
    // folder.
    void write(const QString& folderName, const QString& file, const QByteArray& bytes) const {
        QFile out(folder(folderName) + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // A manager with one translator on `form`, counting the translations of
    // all forms.
    struct Window {
        std::shared_ptr<FakeNode> form;
        TLangManager manager;
        // Declared after the manager and so destroyed before it, which means the translator never
        // outlives the manager it is attached to.
        std::unique_ptr<TLangTranslator> translator;
        int allTranslations = 0;

        explicit Window(const QString& className) : form(fakeForm(className)) {
            translator = std::make_unique<TLangTranslator>(std::make_unique<FakeTarget>(form));
            translator->SetManager(&manager);
            // The handler captures this window's address, so a Window must stay where it was
            // constructed.
            manager.BeforeAllTranslate = [this](TLangManager&) { ++allTranslations; };
        }
    };

    QTemporaryDir dir_;
};

TEST_F(LangCoreTest, StartsInTheEnglishLanguageOfItsFolderWithBuiltInTextsOn) {
    // Empty files suffice because the list of languages comes from the file names. Deutsch sorts
    // before English, so starting in English shows a preference for that name and not just the
    // first place.
    write("lang", "Deutsch.lng", "");
    write("lang", "English.lng", "");
    const TLangCore core(folder("lang"));
    EXPECT_EQ(GetLangCore(), &core);
    EXPECT_EQ(core.CurrentLang(), "English");
    EXPECT_EQ(core.LangCount(), 2);
    EXPECT_TRUE(core.TranslateResourceStrings());
}

TEST_F(LangCoreTest, StartsInTheFirstLanguageWithoutEnglish) {
    // Francais is written first, yet Deutsch is chosen: the list is sorted by name. The .txt file
    // does not count as a language.
    write("lang", "Francais.lng", "");
    write("lang", "Deutsch.lng", "");
    write("lang", "notes.txt", "");
    const TLangCore core(folder("lang"));
    EXPECT_EQ(core.CurrentLang(), "Deutsch");
    EXPECT_EQ(core.LangName(1), "Francais");
    EXPECT_EQ(core.LangCount(), 2);
}

TEST_F(LangCoreTest, ThereIsOnlyOneCore) {
    const TLangCore core(folder("lang"));
    // The constructor of the second core throws, and the first one must stay registered
    // afterwards.
    EXPECT_EQ(failureOf([&] { TLangCore second(folder("lang")); }),
              "Exception: Language core is single instance class. Please use GetLangCore class "
              "function to obtain an instance.");
    EXPECT_EQ(GetLangCore(), &core);
}

TEST_F(LangCoreTest, WithoutACoreTheManagerFailsToReadAndSetAndDoesNothingElse) {
    // Holds only if every core of an earlier test took itself off on destruction, because all
    // tests of a run may share one process.
    ASSERT_EQ(GetLangCore(), nullptr);
    Window window("Tmainfrm");
    EXPECT_EQ(failureOf([&] { window.manager.LangsDir(); }),
              "Exception: Language core is not assigned.");
    EXPECT_EQ(failureOf([&] { window.manager.CurrentLang(); }),
              "Exception: Language core is not assigned.");
    EXPECT_EQ(failureOf([&] { window.manager.TranslateResourceStrings(); }),
              "Exception: Language core is not assigned.");
    // The setters' message has no final full stop, unlike that of the readers above. The texts are
    // compared exactly, so the two must stay different.
    EXPECT_EQ(failureOf([&] { window.manager.SetLangsDir("x"); }),
              "Exception: Language core is not assigned");
    EXPECT_EQ(failureOf([&] { window.manager.SetCurrentLang("x"); }),
              "Exception: Language core is not assigned");
    // These two calls do not throw without a core; they simply have no effect on the form.
    window.manager.SetTranslateResourceStrings(true);
    window.translator->Translate();
    EXPECT_EQ(window.form->assignments, 0);
}

TEST_F(LangCoreTest, ALanguageIsChosenByNameIgnoringCaseAndItsFileTranslatesEveryForm) {
    write("lang", "English.lng", "[Tform]\nCaption='English window'\nbtn_open.Caption='Open it'\n");
    // This name ends in "English" too. Asking for "english" must match a whole name and not pick
    // this file.
    write("lang", "langEnglish.lng", "[Tform]\nCaption='lang window'\n");
    TLangCore core(folder("lang"));
    // The core starts in English by itself, and choosing the current language again starts no
    // pass. Clearing it first makes the next choice a real change.
    core.SetCurrentLang("");
    Window window("Tform");

    window.manager.SetCurrentLang("english");
    // The current language is reported as it was asked for, not as the file name spells it.
    EXPECT_EQ(window.manager.CurrentLang(), "english");
    EXPECT_EQ(window.form->text("Caption"), "English window");
    EXPECT_EQ(buttonCaption(*window.form), "Open it");
    EXPECT_EQ(window.allTranslations, 1);

    // An unknown name is ignored without an error: the language stays, and no form is translated
    // again.
    window.manager.SetCurrentLang("Klingon");
    EXPECT_EQ(window.manager.CurrentLang(), "english");
    window.manager.SetCurrentLang("english");
    EXPECT_EQ(window.allTranslations, 1);

    window.manager.SetCurrentLang("langEnglish");
    EXPECT_EQ(window.form->text("Caption"), "lang window");
    EXPECT_EQ(window.allTranslations, 2);
}

TEST_F(LangCoreTest, ALanguageFileThatCannotBeReadLeavesNoLanguageAndTheTexts) {
    int kind = 0;
    for (const auto& unreadable : test::kUnreadableSmallFiles) {
        const QString name = QStringLiteral("lang%1").arg(++kind);
        write(name, "Good.lng", "[Tform]\nCaption='good'\n");
        const QString refusedFile = folder(name) + "Refused.lng";
        const std::string refused = QFile::encodeName(refusedFile).toStdString();
        ASSERT_TRUE(unreadable.make(refused)) << unreadable.name;
        const std::string before = test::whatIsAt(refused);
        TLangCore core(folder(name));
        core.SetCurrentLang("");
        Window window("Tform");
        window.manager.SetCurrentLang("Good");
        ASSERT_EQ(window.form->text("Caption"), "good");
        const int translations = window.allTranslations;

        EXPECT_EQ(failureOf([&] { window.manager.SetCurrentLang("Refused"); }),
                  "Exception: " + refused + unreadable.failure)
            << unreadable.name;
        EXPECT_EQ(window.manager.CurrentLang(), "") << unreadable.name;
        EXPECT_EQ(window.form->text("Caption"), "good") << unreadable.name;
        EXPECT_EQ(window.allTranslations, translations) << unreadable.name;
        EXPECT_EQ(test::whatIsAt(refused), before) << unreadable.name;

        // Once the file can be read, taking the name again loads it.
        ASSERT_TRUE(QFile::remove(refusedFile));
        write(name, "Refused.lng", "[Tform]\nCaption='fixed'\n");
        window.manager.SetCurrentLang("Refused");
        EXPECT_EQ(window.form->text("Caption"), "fixed") << unreadable.name;
    }
}

TEST_F(LangCoreTest, AStartLanguageThatCannotBeReadLeavesTheCoreWithoutOne) {
    write("lang", "Deutsch.lng", "");
    ASSERT_TRUE(test::makeFifo(QFile::encodeName(folder("lang") + "English.lng").toStdString()));
    const TLangCore core(folder("lang"));
    EXPECT_EQ(GetLangCore(), &core);
    EXPECT_EQ(core.CurrentLang(), "");
    EXPECT_EQ(core.LangCount(), 2);
}

TEST_F(LangCoreTest, KeysThatLeadNowhereOrAreRefusedArePassedOver) {
    // Every key that fails stands before Caption='A' in the section, so the final caption proves
    // that a bad key does not stop the ones after it.
    write("lang", "A.lng",
          "[Tform]\nmissing.Caption='x'\nCaption.Nothing='y'\nRefuses='z'\n"
          "btn_open.Caption='Open it'\nbtn_open.Refuses='z'\nCaption='A'\n"
          "[Tother]\nCaption='other'\n");
    TLangCore core(folder("lang"));
    core.SetCurrentLang("");
    Window window("Tform");
    Window editor("Teditor");
    window.manager.SetCurrentLang("A");
    EXPECT_EQ(window.form->text("Caption"), "A");
    EXPECT_EQ(buttonCaption(*window.form), "Open it");
    // A form without a section keeps its texts.
    EXPECT_EQ(editor.form->assignments, 0);
    EXPECT_EQ(editor.form->text("Caption"), "design");
}

TEST_F(LangCoreTest, SwitchingToALanguageWithFewerKeysKeepsTheOtherWording) {
    write("lang", "A.lng", "[Tform]\nCaption='A window'\nbtn_open.Caption='A open'\n");
    write("lang", "B.lng", "[Tform]\nCaption='B window'\n");
    TLangCore core(folder("lang"));
    Window window("Tform");
    // Without an English file the core starts in A, the first name. Going to B first makes the
    // later step to A a real change.
    window.manager.SetCurrentLang("B");
    window.manager.SetCurrentLang("A");
    window.manager.SetCurrentLang("B");
    EXPECT_EQ(window.form->text("Caption"), "B window");
    // B has no key for the button, so the wording set by A stays. A switch does not go back to the
    // design texts first.
    EXPECT_EQ(buttonCaption(*window.form), "A open");
    // No language changes nothing on the screen.
    window.manager.SetCurrentLang("");
    EXPECT_EQ(window.form->text("Caption"), "B window");
}

TEST_F(LangCoreTest, ChangingHandlersSeeOldAndNewAndMayCancel) {
    write("lang", "A.lng", "[Tform]\nCaption='A'\n");
    write("lang", "B.lng", "[Tform]\nCaption='B'\n");
    // If the cancelled folder change went through, this file would show, since the folder has no A
    // and its first language is B.
    write("other", "B.lng", "[Tform]\nCaption='other B'\n");
    TLangCore core(folder("lang"));
    core.SetCurrentLang("");
    Window window("Tform");
    window.manager.SetCurrentLang("A");
    QStringList seen;
    // Captured by reference, so the same handlers first cancel and later let the change pass.
    bool cancel = true;
    window.manager.CurrentLangChanging = [&](TLangManager& sender, const QString& oldLanguage,
                                             const QString& newLanguage, bool& Cancel) {
        EXPECT_EQ(&sender, &window.manager);
        seen << oldLanguage + u'>' + newLanguage;
        Cancel = cancel;
    };
    window.manager.LangsDirChanging = [&](TLangManager&, const QString& oldFolder,
                                          const QString& newFolder, bool& Cancel) {
        seen << oldFolder + u'>' + newFolder;
        Cancel = cancel;
    };
    // Earlier passes are taken as the base, so the check below counts only what the cancelled
    // changes caused.
    const int before = window.allTranslations;

    window.manager.SetCurrentLang("B");
    window.manager.SetLangsDir(folder("other"));
    EXPECT_EQ(seen, (QStringList{"A>B", folder("lang") + u'>' + folder("other")}));
    EXPECT_EQ(window.manager.CurrentLang(), "A");
    EXPECT_EQ(window.manager.LangsDir(), folder("lang"));
    EXPECT_EQ(window.allTranslations, before);
    EXPECT_EQ(window.form->text("Caption"), "A");

    cancel = false;
    window.manager.SetCurrentLang("B");
    EXPECT_EQ(window.form->text("Caption"), "B");
}

TEST_F(LangCoreTest, EveryManagerAndTranslatorTranslatesInTheOrderAdded) {
    write("lang", "A.lng", "[Tform]\nCaption='A'\n");
    TLangCore core(folder("lang"));
    core.SetCurrentLang("");
    QStringList events;
    TLangManager first;
    TLangManager second;
    // Three translators share one form, so the caption read in a handler shows what has been
    // applied up to that moment.
    auto form = fakeForm("Tform");
    TLangTranslator one(std::make_unique<FakeTarget>(form));
    TLangTranslator two(std::make_unique<FakeTarget>(form));
    TLangTranslator three(std::make_unique<FakeTarget>(form));
    one.SetManager(&first);
    two.SetManager(&first);
    three.SetManager(&second);
    first.BeforeAllTranslate = [&](TLangManager&) { events << "first before"; };
    first.AfterAllTranslate = [&](TLangManager&) { events << "first after"; };
    second.BeforeAllTranslate = [&](TLangManager&) { events << "second before"; };
    second.AfterAllTranslate = [&](TLangManager&) { events << "second after"; };
    one.AfterTranslate = [&](TLangTranslator& t) {
        EXPECT_EQ(&t, &one);
        events << "one " + form->text("Caption");
    };
    two.BeforeTranslate = [&](TLangTranslator&) { events << "two before"; };
    three.AfterTranslate = [&](TLangTranslator&) { events << "three"; };

    // The switch is started on the second manager, yet the first manager's pass comes first. The
    // order is that in which the managers were created, not who asked.
    second.SetCurrentLang("A");
    EXPECT_EQ(events, (QStringList{"first before", "one A", "two before", "first after",
                                   "second before", "three", "second after"}));

    // Moving a translator to another manager moves it between the lists.
    two.SetManager(&second);
    // The moved translator goes behind "three", which was already in the second manager's list,
    // and so has index 1.
    EXPECT_EQ(first.TranslatorCount(), 1);
    EXPECT_EQ(second.Translator(1), &two);
}

TEST_F(LangCoreTest, ADestroyedManagerLeavesItsTranslatorsWithout) {
    TLangCore core(folder("lang"));
    auto manager = std::make_unique<TLangManager>();
    // Nothing is translated in this test, so the translators can do without a target.
    TLangTranslator one(nullptr);
    TLangTranslator two(nullptr);
    one.SetManager(manager.get());
    two.SetManager(manager.get());
    // The translators outlive their manager here. Its destructor must clear their pointers, or
    // Manager() would return a dangling address.
    manager.reset();
    EXPECT_EQ(one.Manager(), nullptr);
    EXPECT_EQ(two.Manager(), nullptr);
}

TEST_F(LangCoreTest, AHandlerMayChangeTheLanguageWhileAllFormsAreTranslated) {
    write("lang", "A.lng", "[Tform]\nCaption='A'\n");
    write("lang", "B.lng", "[Tform]\nCaption='B'\n");
    TLangCore core(folder("lang"));
    core.SetCurrentLang("");
    Window window("Tform");
    // The handler asks for another language from inside the pass for A. The condition ends the
    // chain: when the handler runs for B it asks for nothing more.
    window.manager.AfterAllTranslate = [&](TLangManager& sender) {
        if (sender.CurrentLang() == "A") {
            sender.SetCurrentLang("B");
        }
    };
    window.manager.SetCurrentLang("A");
    EXPECT_EQ(window.manager.CurrentLang(), "B");
    EXPECT_EQ(window.form->text("Caption"), "B");
}

// Starts each test in language B of the folder "first" with one window on it. The other folders
// cover what a change of folder can meet: the same language, only other languages, or none.
class LangsDirTest : public LangCoreTest {
  protected:
    void SetUp() override {
        write("first", "A.lng", "[Tform]\nCaption='first A'\n");
        write("first", "B.lng", "[Tform]\nCaption='first B'\n");
        // Name and extension differ in case from B.lng, so this file is found only if both are
        // compared ignoring case.
        write("same", "b.LNG", "[Tform]\nCaption='same B'\n");
        write("others", "C.lng", "[Tform]\nCaption='C'\n");
        write("others", "D.lng", "[Tform]\nCaption='D'\n");
        // Called only to create the folder, which stays empty.
        folder("nothing");
        core_ = std::make_unique<TLangCore>(folder("first"));
        window_ = std::make_unique<Window>("Tform");
        window_->manager.SetCurrentLang("B");
    }
    void TearDown() override {
        // The window goes first, so its manager and translator are destroyed while the core still
        // exists.
        window_.reset();
        core_.reset();
    }

    std::unique_ptr<TLangCore> core_;
    std::unique_ptr<Window> window_;
};

TEST_F(LangsDirTest, AFolderWithTheCurrentLanguageTranslatesFromItsFile) {
    const int before = window_->allTranslations;
    // The folder is passed without its final slash, and LangsDir must give it back with one.
    window_->manager.SetLangsDir(folder("same").chopped(1));
    EXPECT_EQ(window_->manager.LangsDir(), folder("same"));
    EXPECT_EQ(window_->manager.CurrentLang(), "B");
    EXPECT_EQ(window_->form->text("Caption"), "same B");
    EXPECT_EQ(window_->allTranslations, before + 1);
}

TEST_F(LangsDirTest, AFolderWithOtherLanguagesTakesTheFirst) {
    window_->manager.SetLangsDir(folder("others"));
    // Neither file is called B, so the first name in sorted order becomes the current language and
    // is applied at once.
    EXPECT_EQ(window_->manager.CurrentLang(), "C");
    EXPECT_EQ(core_->LangCount(), 2);
    EXPECT_EQ(window_->form->text("Caption"), "C");
}

TEST_F(LangsDirTest, AFolderWithoutLanguagesLeavesNoLanguageAndTheTexts) {
    const int before = window_->allTranslations;
    window_->manager.SetLangsDir(folder("nothing"));
    EXPECT_EQ(window_->manager.CurrentLang(), "");
    EXPECT_EQ(core_->LangCount(), 0);
    // The texts of the last language stay on the form; losing the language does not bring back the
    // design.
    EXPECT_EQ(window_->form->text("Caption"), "first B");
    EXPECT_EQ(window_->allTranslations, before);
    // Without a loaded file a new form is left as designed.
    Window late("Tform");
    late.translator->Translate();
    EXPECT_EQ(late.form->text("Caption"), "design");
}

TEST_F(LangsDirTest, TheSameFolderInAnotherCaseChangesNothing) {
    const int before = window_->allTranslations;
    // Folders are compared as text ignoring case. On a case-sensitive file system the upper-case
    // path need not even exist, and LangsDir must keep the first spelling.
    window_->manager.SetLangsDir(folder("first").toUpper());
    EXPECT_EQ(window_->manager.LangsDir(), folder("first"));
    EXPECT_EQ(window_->manager.CurrentLang(), "B");
    EXPECT_EQ(window_->allTranslations, before);
}

TEST_F(LangsDirTest, AnEmptyFolderMeansNoLanguages) {
    window_->manager.SetLangsDir("");
    EXPECT_EQ(window_->manager.LangsDir(), "");
    EXPECT_EQ(window_->manager.CurrentLang(), "");
    EXPECT_EQ(core_->LangCount(), 0);
}

TEST_F(LangCoreTest, BuiltInTextsByNumberComeFromTheResourceStrings) {
    // The number before the underscore is the key, and spaces around a number do not matter. In
    // the second value #246 stands for one character between two quoted parts, which gives Zwölf.
    // The last value lacks its opening quote and yields an empty text, not the built-in one.
    write("lang", "A.lng",
          "[ResourceStrings]\n65257_Nothing='Nichts'\n 12 ='Zw'#246'lf'\n13_x=broken'\n");
    TLangCore core(folder("lang"));
    core.SetCurrentLang("A");
    EXPECT_EQ(LoadResString(65257, "Nothing"), "Nichts");
    EXPECT_EQ(LoadResString(12, "Twelve"), QStringLiteral("Zw\u00F6lf"));
    EXPECT_EQ(LoadResString(13, "Thirteen"), "");
    // Number 7 has no entry, so the built-in text is used, but cut from 2000 to 1024 characters.
    // Number 65536 no longer fits in 16 bits, and its text comes back uncut.
    const QString longText(2000, u'x');
    EXPECT_EQ(LoadResString(7, longText), longText.left(1024));
    EXPECT_EQ(LoadResString(65536, longText), longText);

    TLangManager manager;
    // Set through a manager but kept by the core, so it also changes LoadResString, which knows no
    // manager.
    manager.SetTranslateResourceStrings(false);
    EXPECT_FALSE(manager.TranslateResourceStrings());
    EXPECT_EQ(LoadResString(65257, "Nothing"), "Nothing");
}

}  // namespace
}  // namespace quorvel::translation
