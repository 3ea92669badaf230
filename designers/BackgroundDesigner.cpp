/*
 * Shows a window with one picker for the page background picture. Choosing a picture writes its
 * file name to the skin section at once and emits backgroundChosen, so the book windows can reload
 * while the designer stays open. The OK button only closes the window.
 */
#include "designers/BackgroundDesigner.h"

#include "appearance/AccessibleName.h"
#include "appearance/DialogColours.h"
#include "appearance/Skin.h"
#include "designers/SkinPicker.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFile.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

BackgroundDesigner::BackgroundDesigner(const AppPaths &paths, const SettingsFile &settings,
    const QString &backgroundName, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_paths(paths)
    , m_settings(settings)
{
    setObjectName(u"Dialog8"_s);
    setWindowTitle(u"底色设计"_s);
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    // Escape closes the window, and with WA_DeleteOnClose closing also deletes it.
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
    applyDialogColours(*this);

    auto *frame = new QGroupBox(this);
    auto *row = new QHBoxLayout(frame);
    auto *caption = new QLabel(u"底纹"_s, frame);
    m_pictures = new SkinPicker(Skin::backgroundExtension, u"海豚"_s, frame);
    m_pictures->setObjectName(u"Combo2"_s);
    m_pictures->setMinimumWidth(160);
    caption->setBuddy(m_pictures);
    setAccessibleNameOf(*m_pictures, caption->text());
    row->addWidget(caption);
    row->addWidget(m_pictures, 1);
    auto *ok = new QPushButton(u"确定"_s, this);
    ok->setObjectName(u"Command1"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(ok, 0, Qt::AlignRight);

    m_pictures->fill(backgroundName, m_paths);
    // The connection is made after filling, so only choices made once the window is built reach
    // choose.
    connect(m_pictures, &SkinPicker::chosen, this, &BackgroundDesigner::choose);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
}

void BackgroundDesigner::choose()
{
    m_settings.write(SettingsCatalogue::Section::skin, SettingsCatalogue::Key::background,
        m_pictures->chosenFileName());
    emit backgroundChosen();
}
