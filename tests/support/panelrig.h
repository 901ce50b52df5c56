#pragma once

// A simulated 16/16 DSP with the model on top, for driving panels as a user would, and the
// readers of what the simulated device holds afterwards.

#include "accessibility.h"
#include "cmdcodes.h"
#include "datamanager.h"
#include "devicerig.h"
#include "imagelayout.h"
#include "paramdevice.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

using Bytes = std::vector<uint8_t>;

class PanelRig
{
public:
    // Plugs in a simulated 16/16 DSP with config's identity and waits until the program has
    // read everything (configuration, sub block, scene names, model name).
    bool start(dspsim::DeviceConfig config = {})
    {
        config.productId = dspsim::kProduct1616;
        rig = std::make_unique<DeviceRig>();
        peer = rig->plug(config);
        rig->createDevices();
        data = std::make_unique<DataManager>();
        dev = rig->i16o16();
        return rig->waitFullyLoaded(dev);
    }

    void stop()
    {
        data.reset();
        rig.reset();
        peer.reset();
        dev = nullptr;
    }

    dspsim::Device& sim() { return peer->sim(); }

    // The program's copy of the image, to compare with the device's.
    Bytes programImage() const
    {
        const ParamImage& image = static_cast<ParamDevice*>(dev)->image();
        return Bytes(image.data(), image.data() + image.size());
    }
    Bytes programSubBlock() const
    {
        const auto& block = dev->subMixBlock();
        return Bytes(block.begin(), block.end());
    }
    // Both copies agree once every write has been acknowledged.
    bool inStep()
    {
        return rig->drainWrites(dev) && sim().image() == programImage() &&
               sim().subBlock() == programSubBlock();
    }

    // GlobalParam fields of the device's image.
    float globalFloat(int offset)
    {
        return floatAt(sim().image(), I16O16Layout.globalOffset() + offset);
    }
    int globalInt(int offset) { return intAt(sim().image(), I16O16Layout.globalOffset() + offset); }
    // The sub block: the sub source, the mixed-in share and the mix switch.
    int subSource() { return intAt(sim().subBlock(), 8); }
    float subShare() { return floatAt(sim().subBlock(), 12); }
    float subOn() { return floatAt(sim().subBlock(), 4); }

    // Writes a sub source the program would never send, as a device may hold one, and lets
    // the program read the sub block again.
    bool deviceHoldsSubSource(int32_t sub)
    {
        Bytes payload(dev->subMixBlock().begin() + 4, dev->subMixBlock().begin() + 32);
        std::memcpy(payload.data() + 4, &sub, 4);
        if (!dev->writeAndWait(CmdSetSubMix, payload.data(), int(payload.size())))
            return false;
        QSignalSpy loaded(dev, &DSPDevice::mixChnLoad);
        dev->loadSubChnMix();
        return loaded.wait(10000);
    }

    static float floatAt(const Bytes& b, size_t offset)
    {
        float f = 0;
        std::memcpy(&f, b.data() + offset, 4);
        return f;
    }
    static int intAt(const Bytes& b, size_t offset)
    {
        int32_t i = 0;
        std::memcpy(&i, b.data() + offset, 4);
        return i;
    }

    std::unique_ptr<DeviceRig> rig;
    std::shared_ptr<SimPeer> peer;
    std::unique_ptr<DataManager> data;
    DSPDevice* dev = nullptr;
};

using accessibility::accessibleName;

inline QString accessibleDescription(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Description) : QString();
}

// Opens the box's list with a click and clicks the entry at index.
inline bool pickFromList(QComboBox* box, int index)
{
    QTest::mouseClick(box->lineEdit() ? static_cast<QWidget*>(box->lineEdit()) : box,
                      Qt::LeftButton);
    QAbstractItemView* view = box->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }, 5000))
        return false;
    const QRect item = view->visualRect(box->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    return true;
}

// The texts of the box's entries.
inline QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}
