// Project files (.tpf): a project that reads is written and read again to the
// same project.

#include "FuzzSupport.h"

#include "shell/ProjectMan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    ProjectFileData project;
    QString error;
    // A refused parse must still say why in error; only a project that parses goes on to be
    // written and read again.
    if (!ParseProjectFile(text, &project, &error)) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("refused without a reason"));
        return 0;
    }
    const QString written = ProjectFileText(project);
    ProjectFileData again;
    // The written text must parse, and each field read from it must equal the field read from the
    // input.
    FUZZ_CHECK(ParseProjectFile(written, &again, &error), QStringLiteral("a written project does not read: ") + error);
    FUZZ_CHECK(again.name == project.name, project.name + QStringLiteral(" became ") + again.name);
    FUZZ_CHECK(again.version == project.version, QStringLiteral("version changed"));
    FUZZ_CHECK(again.rootLine == project.rootLine, QStringLiteral("root line changed"));
    FUZZ_CHECK(again.paths == project.paths,
               QStringLiteral("members changed: %1 became %2")
                   .arg(project.paths.join(QLatin1Char('|')), again.paths.join(QLatin1Char('|'))));
    // Writing the reread project must give the same text again, so the text stops changing after
    // one write.
    FUZZ_CHECK(ProjectFileText(again) == written, QStringLiteral("the text of the project changed"));
    return 0;
}
