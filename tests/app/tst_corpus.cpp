// The program over the sample documents beside the source tree. Without them the whole test
// reports itself skipped (exit code 77).

#include "apptest.h"
#include "commands/documents.h"

#include <QDirIterator>
#include <QFile>

#include <cstdio>

using namespace brevlin;
using namespace brevlin::test;

namespace {

// The documents of the corpus, the large books left out when `maxBytes` is given.
QStringList corpusDocuments(qint64 maxBytes = -1)
{
    QStringList paths;
    QDirIterator it(BREVLIN_CORPUS, {"*.htm", "*.html", "*.xhtml"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (maxBytes < 0 || QFileInfo(path).size() <= maxBytes)
            paths << path;
    }
    paths.sort();
    return paths;
}

} // namespace

class TestCorpus : public QObject
{
    Q_OBJECT

private slots:
    void documentsSurviveOpenAndSave()
    {
        ContextFixture fx;
        Documents documents(fx.context());
        // the large books add time, not cases
        for (const QString &path : corpusDocuments(700 * 1024)) {
            QVERIFY2(documents.OpenDocumentFile(path) && fx.commandEnded(), qPrintable(path));
            fx.answers.files << fx.folder() + "out.htm";
            QVERIFY(documents.SaveDocument());
            QVERIFY2(readBytes(fx.folder() + "out.htm") == withCrLfLines(readBytes(path)),
                     qPrintable(path));
        }
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (corpusDocuments().isEmpty()) {
        std::printf("SKIP: no sample documents at %s\n", BREVLIN_CORPUS);
        return 77;
    }
    TestCorpus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_corpus.moc"
