<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AbCompareBar</name>
    <message>
        <source>Switching to version %1 ...</source>
        <translation>正在切换到版本 %1……</translation>
    </message>
    <message>
        <source>Version %1 is live</source>
        <translation>版本 %1 生效中</translation>
    </message>
    <message>
        <source>Switch between versions A and B of the configuration; only the values that differ are sent. %1</source>
        <translation>在配置的版本 A 与 B 之间切换；仅发送不同的参数值。%1</translation>
    </message>
    <message>
        <source>A/B</source>
        <translation>A/B</translation>
    </message>
    <message>
        <source>A/B comparison</source>
        <translation>A/B 对比</translation>
    </message>
    <message>
        <source>Live version</source>
        <translation>当前版本</translation>
    </message>
    <message>
        <source>Copy A to B</source>
        <translation>将 A 复制到 B</translation>
    </message>
    <message>
        <source>Version B becomes a copy of version A</source>
        <translation>版本 B 成为版本 A 的副本</translation>
    </message>
    <message>
        <source>What changed ...</source>
        <translation>更改内容……</translation>
    </message>
    <message>
        <source>List the values that differ from the last load, a preset file or the other version</source>
        <translation>列出与上次加载、预设文件或另一版本不同的参数值</translation>
    </message>
    <message>
        <source>A/B comparison menu</source>
        <translation>A/B 对比菜单</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>PC SW Version: %1</source>
        <translation>电脑软件版本：%1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>AllOutputConfigPanel</name>
    <message>
        <source>Link on in group %1; no other output is linked there</source>
        <translation>已在第 %1 组联动；该组尚无其他输出联动</translation>
    </message>
    <message>
        <source>Linked with Output %1</source>
        <translation>已与输出 %1 联动</translation>
    </message>
    <message>
        <source>Linked with Outputs %1</source>
        <translation>已与输出 %1 联动</translation>
    </message>
    <message>
        <source>Not linked; a click links it in group %1</source>
        <translation>未联动；点击后在第 %1 组联动</translation>
    </message>
    <message>
        <source>Not linked; a click links it with Output %1</source>
        <translation>未联动；点击后与输出 %1 联动</translation>
    </message>
    <message>
        <source>Not linked; a click links it with Outputs %1</source>
        <translation>未联动；点击后与输出 %1 联动</translation>
    </message>
</context>
<context>
    <name>AnswerDialog</name>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>AutoEqDialog</name>
    <message>
        <source>The lowest frequency must lie below the highest.</source>
        <translation>最低频率必须低于最高频率。</translation>
    </message>
    <message>
        <source>Output %1 has no measurement.</source>
        <translation>输出 %1 没有测量数据。</translation>
    </message>
    <message>
        <source>House Curve</source>
        <translation>目标曲线</translation>
    </message>
    <message>
        <source>Target curve (*.txt *.frd *.csv);;All files (*)</source>
        <translation>目标曲线 (*.txt *.frd *.csv);;所有文件 (*)</translation>
    </message>
    <message>
        <source>The house curve was not loaded.
%1</source>
        <translation>目标曲线未加载。
%1</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>Max. boost</source>
        <translation>最大提升</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>目标</translation>
    </message>
    <message>
        <source>Flat</source>
        <translation>平直</translation>
    </message>
    <message>
        <source>House curve...</source>
        <translation>目标曲线...</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>频段</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Automatic EQ lowest frequency</source>
        <translation>自动均衡最低频率</translation>
    </message>
    <message>
        <source>Automatic EQ highest frequency</source>
        <translation>自动均衡最高频率</translation>
    </message>
    <message>
        <source>Automatic EQ maximum boost</source>
        <translation>自动均衡最大提升</translation>
    </message>
    <message>
        <source>Automatic EQ target</source>
        <translation>自动均衡目标</translation>
    </message>
    <message>
        <source>Automatic EQ predicted response</source>
        <translation>自动均衡预测响应</translation>
    </message>
    <message>
        <source>Automatic EQ bands</source>
        <translation>自动均衡频段</translation>
    </message>
    <message>
        <source>Apply automatic EQ</source>
        <translation>应用自动均衡</translation>
    </message>
    <message>
        <source>Cancel automatic EQ</source>
        <translation>取消自动均衡</translation>
    </message>
    <message>
        <source>Automatic EQ</source>
        <translation>自动均衡</translation>
    </message>
    <message numerus="yes">
        <source>Output %1: %n band(s) used; largest deviation from the target %2 dB between %3 Hz and %4 Hz.</source>
        <translation>
            <numerusform>输出 %1：使用了 %n 个频段；在 %3 Hz 至 %4 Hz 之间与目标的最大偏差为 %2 dB。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ChnDelaySetPanel</name>
    <message>
        <source>MUTE</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>0°</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>Output %1: %2</source>
        <translation>输出 %1：%2</translation>
    </message>
    <message>
        <source>Output %1 delay</source>
        <translation>输出 %1 延时</translation>
    </message>
    <message>
        <source>Output %1 delay ms</source>
        <translation>输出 %1 延时（毫秒）</translation>
    </message>
    <message>
        <source>Output %1 delay cm</source>
        <translation>输出 %1 延时（厘米）</translation>
    </message>
    <message>
        <source>Output %1 mute</source>
        <translation>输出 %1 静音</translation>
    </message>
    <message>
        <source>Output %1 polarity inverted</source>
        <translation>输出 %1 反相</translation>
    </message>
    <message>
        <source>Switches output %1 on or off, as on the main page (off: muted, its delay is kept)</source>
        <translation>打开或关闭输出 %1，与主界面相同（关闭：静音，延时保留）</translation>
    </message>
</context>
<context>
    <name>DSPDevice</name>
    <message>
        <source>Upgrade timeout, please re-plug the USB, and then try to upgrade again!</source>
        <translation>升级超时，请重新插拔USB，然后再次尝试升级!</translation>
    </message>
    <message>
        <source>DSP Version: </source>
        <translation>DSP版本: </translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Loading ... %1%</source>
        <translation>加载中 ... %1%</translation>
    </message>
    <message>
        <source>Reading ... %1%</source>
        <translation>读取中 ... %1%</translation>
    </message>
    <message>
        <source>Writing ... %1%</source>
        <translation>写入中 ... %1%</translation>
    </message>
    <message>
        <source>Sending app ... %1%</source>
        <translation>正在发送固件 ... %1%</translation>
    </message>
    <message>
        <source>Sending Remote app ... %1%</source>
        <translation>正在发送远程固件 ... %1%</translation>
    </message>
    <message>
        <source>Upgrading</source>
        <translation>升级中</translation>
    </message>
    <message>
        <source>Send request failed !</source>
        <translation>发送请求失败 !</translation>
    </message>
    <message>
        <source>Read data failed !</source>
        <translation>读取数据失败 !</translation>
    </message>
    <message>
        <source>Write data failed !</source>
        <translation>写入数据失败 !</translation>
    </message>
    <message>
        <source>Select a upgrade file ...</source>
        <translation>选择升级文件 ...</translation>
    </message>
    <message>
        <source>Invaid package ! Please select the correct upgrade file</source>
        <translation>无效的升级包 ! 请选择正确的升级文件</translation>
    </message>
    <message>
        <source>Invaid package ! continue?</source>
        <translation>无效的升级包 ! 是否继续?</translation>
    </message>
    <message>
        <source>Device will reboot and enter upgrade process! The system automatically restores the factory Settings. After the system restores the factory Settings, presets will be reset. You need to save the required preset in the PC before this step. Do you want continue ?</source>
        <translation>设备将重启并进入升级流程! 系统会自动恢复出厂设置，恢复出厂设置后所有预设将被重置。请在此步骤之前将需要的预设保存到电脑。是否继续 ?</translation>
    </message>
    <message>
        <source>Device will reboot and enter upgrade process! Do you want continue ?</source>
        <translation>设备将重启并进入升级流程! 是否继续 ?</translation>
    </message>
    <message>
        <source>Prepare for upgrade ...</source>
        <translation>准备升级 ...</translation>
    </message>
    <message>
        <source>Reset device ...</source>
        <translation>正在复位设备 ...</translation>
    </message>
    <message>
        <source>Reset DSP failed !</source>
        <translation>复位DSP失败 !</translation>
    </message>
    <message>
        <source>Waiting device ready to upgrade ...</source>
        <translation>等待设备准备升级 ...</translation>
    </message>
    <message>
        <source>Prepare upgrading, app size:%1 ...</source>
        <translation>准备升级，固件大小: %1 ...</translation>
    </message>
    <message>
        <source>Upgrade success!</source>
        <translation>升级成功!</translation>
    </message>
    <message>
        <source>Upgrade failed, recived crc(%1), need(%2) !</source>
        <translation>升级失败，收到的CRC(%1)，应为(%2) !</translation>
    </message>
    <message>
        <source>Upgrade timeout, please re-plug the USB, and then try again!</source>
        <translation>升级超时，请重新插拔USB后再试!</translation>
    </message>
    <message>
        <source>Upgrade failed, please re-plug the USB, and then try again!</source>
        <translation>升级失败，请重新插拔USB后再试!</translation>
    </message>
    <message>
        <source>Wait for a minutes...</source>
        <translation>请稍候...</translation>
    </message>
    <message>
        <source>Select a Remote upgrade file ...</source>
        <translation>选择远程升级文件 ...</translation>
    </message>
    <message>
        <source>Null package !</source>
        <translation>升级包为空 !</translation>
    </message>
    <message>
        <source>Remote Device will reboot and enter upgrade process! Do you want continue ?</source>
        <translation>远程设备将重启并进入升级流程! 是否继续 ?</translation>
    </message>
    <message>
        <source>Prepare for remote upgrade ...</source>
        <translation>准备远程升级 ...</translation>
    </message>
    <message>
        <source>Prepare Remote upgrading, app size:%1 ...</source>
        <translation>准备远程升级，固件大小: %1 ...</translation>
    </message>
    <message>
        <source>Remote upgrade success!</source>
        <translation>远程升级成功!</translation>
    </message>
    <message>
        <source>Remote upgrade failed, recived crc(%1), need(%2) !</source>
        <translation>远程升级失败，收到的CRC(%1)，应为(%2) !</translation>
    </message>
    <message>
        <source>Remote upgrade timeout, please re-plug the USB, and then try again!</source>
        <translation>远程升级超时，请重新插拔USB后再试!</translation>
    </message>
    <message>
        <source>Remote upgrade failed, please re-plug the USB, and then try again!</source>
        <translation>远程升级失败，请重新插拔USB后再试!</translation>
    </message>
    <message>
        <source>A new version of the software can be upgraded. Whether to upgrade it?</source>
        <translation>有新版本固件可以升级，是否升级?</translation>
    </message>
    <message>
        <source>The device will be restored to the factory settings and all configurations will be erased. Do you want to continue?</source>
        <translation>设备将恢复出厂设置，所有配置将被清除。是否继续?</translation>
    </message>
    <message>
        <source>Factory reset failed !</source>
        <translation>恢复出厂设置失败 !</translation>
    </message>
    <message>
        <source>Factory reseting, please wait ...</source>
        <translation>正在恢复出厂设置，请稍候 ...</translation>
    </message>
    <message>
        <source>Factory reset success !</source>
        <translation>恢复出厂设置成功 !</translation>
    </message>
    <message>
        <source>Device removed, loading stopped.</source>
        <translation>设备已移除，加载已停止。</translation>
    </message>
    <message>
        <source>The device did not answer while its settings were being read, so they were not loaded. Replug the device or press Retry to read them again.</source>
        <translation>读取设备设置时设备没有应答，设置未能加载。请重新插拔设备，或点击“重试”再次读取。</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>The device is waiting in its upgrade loader: the last firmware upgrade did not finish. Upgrade the firmware to bring it back.</source>
        <translation>设备正在升级引导程序中等待：上次固件升级未完成。请升级固件以恢复设备。</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>未连接设备</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>File: %1 (carried by the program)</source>
        <translation>文件：%1（程序自带）</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>文件：%1</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>文件夹：%1</translation>
    </message>
    <message>
        <source>Firmware on the unit: %1</source>
        <translation>设备当前固件：%1</translation>
    </message>
    <message>
        <source>Firmware in the file: %1</source>
        <translation>文件中的固件：%1</translation>
    </message>
    <message>
        <source>Unit: %1</source>
        <translation>设备：%1</translation>
    </message>
    <message>
        <source>Unit: %1, serial number %2</source>
        <translation>设备：%1，序列号 %2</translation>
    </message>
</context>
<context>
    <name>DelayCloser</name>
    <message>
        <source>Warning!!!</source>
        <translation>警告!!!</translation>
    </message>
    <message>
        <source>The program has been opened, please check!</source>
        <translation>程序已经打开，请重新检查!</translation>
    </message>
    <message>
        <source>ruvoctl is working on the DSP. Please start RUVO again when it has finished.</source>
        <translation>ruvoctl 正在操作 DSP。请在其完成后重新启动 RUVO。</translation>
    </message>
</context>
<context>
    <name>DelayDistanceDialog</name>
    <message>
        <source>Output %1: please enter its distance.</source>
        <translation>输出 %1：请输入距离。</translation>
    </message>
    <message>
        <source>Output %1: &quot;%2&quot; is not a distance.</source>
        <translation>输出 %1：“%2”不是有效的距离。</translation>
    </message>
    <message>
        <source>Output %1: a distance cannot be negative.</source>
        <translation>输出 %1：距离不能为负数。</translation>
    </message>
    <message>
        <source>Output %1: at most 10 m (393.7 in) is allowed.</source>
        <translation>输出 %1：最大允许 10 米（393.7 英寸）。</translation>
    </message>
    <message>
        <source>Output %1: at most 10 m (1000 cm) is allowed.</source>
        <translation>输出 %1：最大允许 10 米（1000 厘米）。</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Centimetres (cm)</source>
        <translation>厘米（cm）</translation>
    </message>
    <message>
        <source>Inches (in)</source>
        <translation>英寸（in）</translation>
    </message>
    <message>
        <source>Distance unit</source>
        <translation>距离单位</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>in</source>
        <translation>英寸</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>厘米</translation>
    </message>
    <message>
        <source>Output %1 (%2)</source>
        <translation>输出 %1（%2）</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>输出 %1</translation>
    </message>
    <message>
        <source>Output %1 distance</source>
        <translation>输出 %1 距离</translation>
    </message>
    <message>
        <source>%1 m/s</source>
        <translation>%1 米/秒</translation>
    </message>
    <message>
        <source>Cabin temperature</source>
        <translation>车内温度</translation>
    </message>
    <message>
        <source>Measure the distance from each speaker to the listening position. On &quot;Apply&quot; the farthest speaker gets no delay and every other output is delayed by how much closer it is, at the speed of sound in the cabin (343.2 m/s at 20 °C), so the sound of all speakers arrives together.</source>
        <translation>请测量每个扬声器到聆听位置的距离。点击“应用”后，最远的扬声器不加延时，其他每个输出按其较近的距离、以车内声速（20 °C 时为 343.2 米/秒）延时，使所有扬声器的声音同时到达。</translation>
    </message>
</context>
<context>
    <name>DelayGroupSelPanel</name>
    <message>
        <source>Output %1 delay group %2</source>
        <translation>输出 %1 延时组 %2</translation>
    </message>
    <message>
        <source>Delay group %1: a delay change of one output of the group moves every output of it by as much; click again to leave the group</source>
        <translation>延时组 %1：组内任一输出的延时改变时，组内所有输出同步改变相同的量；再次点击退出该组</translation>
    </message>
</context>
<context>
    <name>DelayPanel</name>
    <message>
        <source>Speaker distances</source>
        <translation>扬声器距离</translation>
    </message>
    <message>
        <source>Distances ...</source>
        <translation>距离……</translation>
    </message>
    <message>
        <source>Align every output from the distances of its speaker to the listening position</source>
        <translation>根据各扬声器到聆听位置的距离对齐所有输出</translation>
    </message>
    <message>
        <source>Limited to 15 ms: outputs %1. Their speakers are more than %2 cm closer than the farthest one and cannot be fully aligned.</source>
        <translation>已限制为 15 毫秒：输出 %1。这些扬声器比最远的扬声器近 %2 厘米以上，无法完全对齐。</translation>
    </message>
</context>
<context>
    <name>DeviceFeedback</name>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>文件 %1 不存在。</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file. Please choose a file.</source>
        <translation>%1 是文件夹，不是文件。请选择一个文件。</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a pipe, socket or device). Please choose a file.</source>
        <translation>%1 不是普通文件（管道、套接字或设备）。请选择一个文件。</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>EqConfigPanel</name>
    <message>
        <source>Eq Value will be reset, continue?</source>
        <translation>EQ值将被重置，是否继续？</translation>
    </message>
    <message>
        <source>BYP</source>
        <translation>旁路</translation>
    </message>
    <message>
        <source>RES</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>F</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>EQ bypass</source>
        <translation>EQ旁路</translation>
    </message>
    <message>
        <source>EQ reset</source>
        <translation>EQ复位</translation>
    </message>
    <message>
        <source>MEAS</source>
        <translation>测量</translation>
    </message>
    <message>
        <source>EQ measurement and filter files</source>
        <translation>均衡测量与滤波器文件</translation>
    </message>
    <message>
        <source>EQ measurement menu</source>
        <translation>均衡测量菜单</translation>
    </message>
    <message>
        <source>Import Filters...</source>
        <translation>导入滤波器...</translation>
    </message>
    <message>
        <source>Export Filters...</source>
        <translation>导出滤波器...</translation>
    </message>
    <message>
        <source>Load Measurement...</source>
        <translation>加载测量...</translation>
    </message>
    <message>
        <source>Clear Measurement</source>
        <translation>清除测量</translation>
    </message>
    <message>
        <source>Automatic EQ...</source>
        <translation>自动均衡...</translation>
    </message>
    <message>
        <source>Measure...</source>
        <translation>测量...</translation>
    </message>
    <message>
        <source>Bypass: while on, the EQ bands of the selected output are not applied (its crossover stays)</source>
        <translation>直通：打开时，所选输出的均衡频段不起作用（分频保留）</translation>
    </message>
    <message>
        <source>Reset: every EQ band of the edited outputs back to 0 dB (asks first)</source>
        <translation>复位：所编辑输出的全部均衡频段恢复为 0 dB（先询问）</translation>
    </message>
    <message>
        <source>Measurement: import or export EQ filters, load or take a measurement, automatic EQ</source>
        <translation>测量：导入或导出均衡滤波器，载入或进行测量，自动均衡</translation>
    </message>
</context>
<context>
    <name>EqFilterConfigPanel</name>
    <message>
        <source>Band %1 gain</source>
        <translation>频段%1增益</translation>
    </message>
    <message>
        <source>Band %1 frequency</source>
        <translation>频段%1频率</translation>
    </message>
    <message>
        <source>Band %1 Q</source>
        <translation>频段%1 Q值</translation>
    </message>
    <message>
        <source>Band %1: %2 dB</source>
        <translation>频段%1：%2 dB</translation>
    </message>
</context>
<context>
    <name>EqMeasureFlows</name>
    <message>
        <source>Select an output channel first.</source>
        <translation>请先选择一个输出通道。</translation>
    </message>
    <message>
        <source>Import Filters</source>
        <translation>导入滤波器</translation>
    </message>
    <message>
        <source>Filter text (*.txt);;All files (*)</source>
        <translation>滤波器文本 (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>The filters were not imported.
%1</source>
        <translation>滤波器未导入。
%1</translation>
    </message>
    <message>
        <source>Write %1 peaking filters to output %2 and its EQ group (%3 channels)? All other bands become flat.</source>
        <translation>将 %1 个峰值滤波器写入输出 %2 及其均衡组（%3 个通道）？其他所有频段将变为平直。</translation>
    </message>
    <message>
        <source>Write %1 peaking filters to output %2? All other bands become flat.</source>
        <translation>将 %1 个峰值滤波器写入输出 %2？其他所有频段将变为平直。</translation>
    </message>
    <message>
        <source>Output %1 has no active peaking band to export.</source>
        <translation>输出 %1 没有可导出的有效峰值频段。</translation>
    </message>
    <message>
        <source>Export Filters</source>
        <translation>导出滤波器</translation>
    </message>
    <message>
        <source>The filters could not be written to %1.</source>
        <translation>无法将滤波器写入 %1。</translation>
    </message>
    <message>
        <source>Load Measurement</source>
        <translation>加载测量</translation>
    </message>
    <message>
        <source>Frequency response (*.txt *.frd *.csv);;All files (*)</source>
        <translation>频率响应 (*.txt *.frd *.csv);;所有文件 (*)</translation>
    </message>
    <message>
        <source>The measurement was not loaded.
%1</source>
        <translation>测量未加载。
%1</translation>
    </message>
    <message>
        <source>Load a measurement for output %1 first.</source>
        <translation>请先为输出 %1 加载测量。</translation>
    </message>
    <message>
        <source>Without the shelves, %1 peaking filters are written.</source>
        <translation>不含架式滤波器时，将写入 %1 个峰值滤波器。</translation>
    </message>
    <message>
        <source>Convert shelves</source>
        <translation>转换架式滤波器</translation>
    </message>
    <message>
        <source>Skip shelves</source>
        <translation>跳过架式滤波器</translation>
    </message>
    <message>
        <source>%1 holds several measurements. Which one is output %2&apos;s?</source>
        <translation>%1 包含多条测量曲线。哪一条属于输出 %2？</translation>
    </message>
    <message>
        <source>The measurement was loaded from %1.</source>
        <translation>已从 %1 载入测量。</translation>
    </message>
    <message numerus="yes">
        <source>%n value(s) clamped to the device&apos;s limits:</source>
        <translation>
            <numerusform>%n 个值已限制在设备范围内：</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n shelf filter(s) converted into peaking bands:</source>
        <translation>
            <numerusform>已将 %n 个架式滤波器转换为峰值滤波器：</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n filter(s) skipped:</source>
        <translation>
            <numerusform>已跳过 %n 个滤波器：</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n note(s):</source>
        <translation>
            <numerusform>%n 条说明：</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileChoice</name>
    <message numerus="yes">
        <source>%n file(s) exist already and will be replaced:</source>
        <translation>
            <numerusform>%n 个文件已存在，将被替换：</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace?</source>
        <translation>是否替换？</translation>
    </message>
</context>
<context>
    <name>FilterConfigPanel</name>
    <message>
        <source>High Pass</source>
        <translation>高通</translation>
    </message>
    <message>
        <source>High pass on</source>
        <translation>高通开启</translation>
    </message>
    <message>
        <source>High pass frequency</source>
        <translation>高通频率</translation>
    </message>
    <message>
        <source>High pass frequency in Hz</source>
        <translation>高通频率（Hz）</translation>
    </message>
    <message>
        <source>High pass characteristic</source>
        <translation>高通特性</translation>
    </message>
    <message>
        <source>High pass characteristic list</source>
        <translation>高通特性列表</translation>
    </message>
    <message>
        <source>High pass slope</source>
        <translation>高通斜率</translation>
    </message>
    <message>
        <source>High pass slope list</source>
        <translation>高通斜率列表</translation>
    </message>
    <message>
        <source>Low Pass</source>
        <translation>低通</translation>
    </message>
    <message>
        <source>Low pass on</source>
        <translation>低通开启</translation>
    </message>
    <message>
        <source>Low pass frequency</source>
        <translation>低通频率</translation>
    </message>
    <message>
        <source>Low pass frequency in Hz</source>
        <translation>低通频率（Hz）</translation>
    </message>
    <message>
        <source>Low pass characteristic</source>
        <translation>低通特性</translation>
    </message>
    <message>
        <source>Low pass characteristic list</source>
        <translation>低通特性列表</translation>
    </message>
    <message>
        <source>Low pass slope</source>
        <translation>低通斜率</translation>
    </message>
    <message>
        <source>Low pass slope list</source>
        <translation>低通斜率列表</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Characteristic</source>
        <translation>特性</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>斜率</translation>
    </message>
    <message>
        <source>Linkwitz-Riley filters have even slopes only; drawn as %1</source>
        <translation>Linkwitz-Riley 滤波器只有偶数斜率；按 %1 绘制</translation>
    </message>
</context>
<context>
    <name>FilterEnableBtn</name>
    <message>
        <source>ON</source>
        <translation>开</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
</context>
<context>
    <name>FilterText</name>
    <message>
        <source>low shelf</source>
        <translation>低架</translation>
    </message>
    <message>
        <source>high shelf</source>
        <translation>高架</translation>
    </message>
    <message>
        <source>notch</source>
        <translation>陷波</translation>
    </message>
    <message>
        <source>low pass</source>
        <translation>低通</translation>
    </message>
    <message>
        <source>high pass</source>
        <translation>高通</translation>
    </message>
    <message>
        <source>band pass</source>
        <translation>带通</translation>
    </message>
    <message>
        <source>all pass</source>
        <translation>全通</translation>
    </message>
    <message>
        <source>unknown type</source>
        <translation>未知类型</translation>
    </message>
    <message>
        <source>Filter %1</source>
        <translation>滤波器 %1</translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>第 %1 行</translation>
    </message>
    <message>
        <source>Line %1: the preamp line is not &quot;Preamp: &lt;gain&gt; dB&quot;.</source>
        <translation>第 %1 行：前级行不是“Preamp: &lt;gain&gt; dB”格式。</translation>
    </message>
    <message>
        <source>Line %1: a filter line needs a colon after its number.</source>
        <translation>第 %1 行：滤波器行的编号后需要冒号。</translation>
    </message>
    <message>
        <source>Line %1: a filter must be switched ON or OFF.</source>
        <translation>第 %1 行：滤波器必须为 ON 或 OFF。</translation>
    </message>
    <message>
        <source>Line %1: &quot;%2&quot; is not followed by a number.</source>
        <translation>第 %1 行：“%2”后面没有数字。</translation>
    </message>
    <message>
        <source>Line %1: the bandwidth must be above 0.</source>
        <translation>第 %1 行：带宽必须大于 0。</translation>
    </message>
    <message>
        <source>Line %1: a peaking filter needs Fc, Gain and Q.</source>
        <translation>第 %1 行：峰值滤波器需要 Fc、Gain 和 Q。</translation>
    </message>
    <message>
        <source>Line %1: frequency and Q must be above 0.</source>
        <translation>第 %1 行：频率和 Q 必须大于 0。</translation>
    </message>
    <message>
        <source>The file holds no filter lines.</source>
        <translation>文件中没有滤波器行。</translation>
    </message>
    <message>
        <source>The preamp of %1 dB is not applied; set the channel level if needed.</source>
        <translation>%1 dB 的前级增益不会应用；如有需要请调整通道电平。</translation>
    </message>
    <message>
        <source>%1: %2 (%3) skipped, the device has peaking bands only.</source>
        <translation>%1：%2（%3）已跳过，设备只有峰值频段。</translation>
    </message>
    <message>
        <source>no type</source>
        <translation>无类型</translation>
    </message>
    <message>
        <source>%1: frequency %2 Hz set to %3 Hz.</source>
        <translation>%1：频率 %2 Hz 已设为 %3 Hz。</translation>
    </message>
    <message>
        <source>%1: gain %2 dB set to %3 dB.</source>
        <translation>%1：增益 %2 dB 已设为 %3 dB。</translation>
    </message>
    <message>
        <source>%1: Q %2 set to %3.</source>
        <translation>%1：Q %2 已设为 %3。</translation>
    </message>
    <message>
        <source>%1: skipped, all 31 bands are taken by stronger filters.</source>
        <translation>%1：已跳过，31 个频段已全部被更强的滤波器占用。</translation>
    </message>
    <message>
        <source>%1: %2 (%3) skipped, it has no Fc or no Gain.</source>
        <translation>%1：%2（%3）已跳过，缺少 Fc 或 Gain。</translation>
    </message>
    <message>
        <source>%1: %2 (%3) skipped, no band is left for it.</source>
        <translation>%1：%2（%3）已跳过，没有剩余频段。</translation>
    </message>
    <message>
        <source>%1: %2 (%3) at %4 Hz, %5 dB, as peaking bands (%6), at most %7 dB off over %8 to %9 Hz, %10 dB over the whole range.</source>
        <translation>%1：%2（%3）%4 Hz，%5 dB，转换为峰值频段（%6），在 %8 至 %9 Hz 内偏差不超过 %7 dB，全频段内为 %10 dB。</translation>
    </message>
</context>
<context>
    <name>FineEqPanel</name>
    <message>
        <source> Fine EQ</source>
        <translation> 精细EQ</translation>
    </message>
    <message>
        <source> Allpass EQ</source>
        <translation> 全通EQ</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>频段</translation>
    </message>
    <message>
        <source>Freq</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Fine EQ gain</source>
        <translation>精细EQ增益</translation>
    </message>
    <message>
        <source>Fine EQ gain in dB</source>
        <translation>精细EQ增益（dB）</translation>
    </message>
    <message>
        <source>Fine EQ frequency</source>
        <translation>精细EQ频率</translation>
    </message>
    <message>
        <source>Fine EQ frequency in Hz</source>
        <translation>精细EQ频率（Hz）</translation>
    </message>
    <message>
        <source>Fine EQ Q</source>
        <translation>精细EQ Q值</translation>
    </message>
    <message>
        <source>Fine EQ Q value</source>
        <translation>精细EQ Q数值</translation>
    </message>
    <message>
        <source>EQ page</source>
        <translation>EQ页面</translation>
    </message>
    <message>
        <source>Band number</source>
        <translation>频段编号</translation>
    </message>
    <message>
        <source>All-pass frequency</source>
        <translation>全通频率</translation>
    </message>
    <message>
        <source>All-pass Q</source>
        <translation>全通Q值</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The unit runs settings that differ from its preset %1 as last stored or recalled. Store them into preset %1 before closing?</source>
        <translation>设备当前运行的设置与其预设 %1（最近一次保存或调用时）不同。关闭前是否保存到预设 %1？</translation>
    </message>
    <message>
        <source>Values changed: %1</source>
        <translation>已更改的数值：%1</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>What changed ...</source>
        <translation>更改内容 ...</translation>
    </message>
    <message>
        <source>Storing preset %1 ...</source>
        <translation>正在保存预设 %1 ...</translation>
    </message>
    <message>
        <source>Preset %1 was not stored: the unit did not take it. The window stays open.</source>
        <translation>预设 %1 未保存：设备未接受。窗口保持打开。</translation>
    </message>
</context>
<context>
    <name>LineEditScenePanel</name>
    <message>
        <source>Scene</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>InValid name</source>
        <translation>名称无效</translation>
    </message>
    <message>
        <source>Save Scene %1?</source>
        <translation>保存预设 %1？</translation>
    </message>
    <message>
        <source>Saving ... %1%</source>
        <translation>正在保存……%1%</translation>
    </message>
    <message>
        <source>Failed to save current configuration !</source>
        <translation>保存当前配置失败！</translation>
    </message>
    <message>
        <source>Read Scene %1?</source>
        <translation>读取预设 %1？</translation>
    </message>
    <message>
        <source>Loading ...</source>
        <translation>正在加载……</translation>
    </message>
    <message>
        <source>Delete Scene %1?</source>
        <translation>删除预设 %1？</translation>
    </message>
    <message>
        <source>Delete sence %1 ...</source>
        <translation>正在删除预设 %1……</translation>
    </message>
    <message>
        <source>Delete sence %1 successfully !</source>
        <translation>预设 %1 删除成功！</translation>
    </message>
    <message>
        <source>Delete sence %1 failed !</source>
        <translation>预设 %1 删除失败！</translation>
    </message>
    <message>
        <source>Preset ID</source>
        <translation>预设编号</translation>
    </message>
    <message>
        <source>Preset Name</source>
        <translation>预设名称</translation>
    </message>
    <message>
        <source>Preset Switch</source>
        <translation>预设切换</translation>
    </message>
    <message>
        <source>Current Preset</source>
        <translation>当前预设</translation>
    </message>
    <message>
        <source>WRITE</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>READ</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Preset %1</source>
        <translation>预设 %1</translation>
    </message>
    <message>
        <source>Preset %1 name</source>
        <translation>预设 %1 名称</translation>
    </message>
    <message>
        <source>Preset %1 switch</source>
        <translation>预设 %1 切换</translation>
    </message>
    <message>
        <source>Preset %1 current</source>
        <translation>预设 %1 当前</translation>
    </message>
</context>
<context>
    <name>LittleChnSetPanel</name>
    <message>
        <source>%1 to Output %2 level</source>
        <translation>%1 至输出 %2 电平</translation>
    </message>
    <message>
        <source>%1 to Output %2 on</source>
        <translation>%1 至输出 %2 开启</translation>
    </message>
    <message>
        <source>%1 to Output %2</source>
        <translation>%1 至输出 %2</translation>
    </message>
</context>
<context>
    <name>MainVolPanel</name>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Input master level</source>
        <translation>输入总音量</translation>
    </message>
    <message>
        <source>Input master level in dB</source>
        <translation>输入总音量（dB）</translation>
    </message>
    <message>
        <source>Input master mute</source>
        <translation>输入总静音</translation>
    </message>
    <message>
        <source>Output master level</source>
        <translation>输出总音量</translation>
    </message>
    <message>
        <source>Output master level in dB</source>
        <translation>输出总音量（dB）</translation>
    </message>
    <message>
        <source>Output master mute</source>
        <translation>输出总静音</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
</context>
<context>
    <name>MeasureDialog</name>
    <message>
        <source>Good</source>
        <translation>良好</translation>
    </message>
    <message>
        <source>Poor</source>
        <translation>较差</translation>
    </message>
    <message>
        <source>Rejected</source>
        <translation>已拒绝</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>测量</translation>
    </message>
    <message>
        <source>Playback device</source>
        <translation>播放设备</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>DSP input</source>
        <translation>DSP 输入</translation>
    </message>
    <message>
        <source>Reference output</source>
        <translation>参考输出</translation>
    </message>
    <message>
        <source>Output to measure</source>
        <translation>待测输出</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>曲线</translation>
    </message>
    <message>
        <source>High-level input</source>
        <translation>高电平输入</translation>
    </message>
    <message>
        <source>Low-level input (AUX)</source>
        <translation>低电平输入 (AUX)</translation>
    </message>
    <message>
        <source>Bluetooth / AUX</source>
        <translation>蓝牙 / AUX</translation>
    </message>
    <message>
        <source>SPDIF (optical)</source>
        <translation>SPDIF（光纤）</translation>
    </message>
    <message>
        <source>Coaxial</source>
        <translation>同轴</translation>
    </message>
    <message>
        <source>Magnitude</source>
        <translation>幅度</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>相位</translation>
    </message>
    <message>
        <source>Group delay</source>
        <translation>群延迟</translation>
    </message>
    <message>
        <source>Impulse</source>
        <translation>脉冲</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>输出 %1</translation>
    </message>
    <message>
        <source>Measure without the output&apos;s EQ, delay and polarity</source>
        <translation>不带该输出的 EQ、延时和极性进行测量</translation>
    </message>
    <message>
        <source>Level check</source>
        <translation>电平检查</translation>
    </message>
    <message>
        <source>Measure all</source>
        <translation>全部测量</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>保存...</translation>
    </message>
    <message>
        <source>Use on the EQ page</source>
        <translation>用于 EQ 页面</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Arrival (ms)</source>
        <translation>到达 (ms)</translation>
    </message>
    <message>
        <source>SNR (dB)</source>
        <translation>信噪比 (dB)</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>结果列表</translation>
    </message>
    <message>
        <source>Measured curve</source>
        <translation>测量曲线</translation>
    </message>
    <message>
        <source>Level check on output %1 ...</source>
        <translation>正在检查输出 %1 的电平 ...</translation>
    </message>
    <message>
        <source>Measuring output %1 ...</source>
        <translation>正在测量输出 %1 ...</translation>
    </message>
    <message>
        <source>No output has a speaker type.</source>
        <translation>没有输出设置了扬声器类型。</translation>
    </message>
    <message>
        <source>Output %1: microphone peak %2 dBFS, SNR %3 dB.</source>
        <translation>输出 %1：麦克风峰值 %2 dBFS，信噪比 %3 dB。</translation>
    </message>
    <message>
        <source>Done. The DSP has its settings back.</source>
        <translation>完成。DSP 已恢复其设置。</translation>
    </message>
    <message>
        <source>Stopped. The DSP has its settings back.</source>
        <translation>已停止。DSP 已恢复其设置。</translation>
    </message>
    <message>
        <source>%1
The DSP has its settings back.</source>
        <translation>%1
DSP 已恢复其设置。</translation>
    </message>
    <message>
        <source>Save Measurement</source>
        <translation>保存测量</translation>
    </message>
    <message>
        <source>output%1.txt</source>
        <translation>output%1.txt</translation>
    </message>
    <message>
        <source>Measurement text (*.txt);;All files (*)</source>
        <translation>测量文本 (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Saved %1 and %2.</source>
        <translation>已保存 %1 和 %2。</translation>
    </message>
    <message>
        <source>measured output %1</source>
        <translation>测量的输出 %1</translation>
    </message>
    <message>
        <source>Output %1&apos;s measurement is on the EQ page.</source>
        <translation>输出 %1 的测量已在 EQ 页面上。</translation>
    </message>
    <message>
        <source>Microphone calibration...</source>
        <translation>麦克风校准...</translation>
    </message>
    <message>
        <source>Clear calibration</source>
        <translation>清除校准</translation>
    </message>
    <message>
        <source>Calibration in use</source>
        <translation>当前校准</translation>
    </message>
    <message>
        <source>The microphone calibration file %1 is missing; measuring without it.</source>
        <translation>麦克风校准文件 %1 不存在；将不使用校准进行测量。</translation>
    </message>
    <message>
        <source>%1
Measuring without a calibration.</source>
        <translation>%1
将不使用校准进行测量。</translation>
    </message>
    <message>
        <source>No microphone calibration: the microphone&apos;s own response stays in the measurements.</source>
        <translation>无麦克风校准：测量结果中包含麦克风自身的响应。</translation>
    </message>
    <message>
        <source>90°: microphone pointing up</source>
        <translation>90°：麦克风朝上</translation>
    </message>
    <message>
        <source>0°: microphone pointing at the speaker</source>
        <translation>0°：麦克风对准扬声器</translation>
    </message>
    <message>
        <source>Calibration: %1 (%2)</source>
        <translation>校准：%1（%2）</translation>
    </message>
    <message>
        <source>Microphone Calibration</source>
        <translation>麦克风校准</translation>
    </message>
    <message>
        <source>Calibration file (*.txt *.cal *.frd);;All files (*)</source>
        <translation>校准文件 (*.txt *.cal *.frd);;所有文件 (*)</translation>
    </message>
    <message>
        <source>%1
The calibration in use is kept.</source>
        <translation>%1
保留当前校准。</translation>
    </message>
    <message>
        <source>The next measurements take %1 out.</source>
        <translation>之后的测量将扣除 %1。</translation>
    </message>
</context>
<context>
    <name>MeasurePlot</name>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
</context>
<context>
    <name>Measurement</name>
    <message>
        <source>The recording ended before the measurement signal did.</source>
        <translation>录音在测量信号结束之前就已结束。</translation>
    </message>
    <message>
        <source>The microphone delivers no signal: check that it is connected and selected.</source>
        <translation>麦克风没有信号：请检查它是否已连接并被选中。</translation>
    </message>
    <message>
        <source>The recording clips: lower the output level or the microphone gain.</source>
        <translation>录音削波：请降低输出电平或麦克风增益。</translation>
    </message>
    <message>
        <source>The recording has a gap of %1 ms: samples were lost on the way.</source>
        <translation>录音中有 %1 毫秒的间断：传输中丢失了采样。</translation>
    </message>
    <message>
        <source>No sound was recorded: check the DSP input, the output level and the microphone.</source>
        <translation>没有录到声音：请检查 DSP 输入、输出电平和麦克风。</translation>
    </message>
    <message>
        <source>The timing marker of the reference output was not heard: check that the reference output plays.</source>
        <translation>没有听到参考输出的定时标记：请检查参考输出是否在播放。</translation>
    </message>
    <message>
        <source>The measured output gave no sound: check its speaker and its level.</source>
        <translation>被测输出没有声音：请检查其扬声器和电平。</translation>
    </message>
    <message>
        <source>The sound is too weak against the noise (signal-to-noise ratio %1 dB).</source>
        <translation>声音相对噪声太弱（信噪比 %1 dB）。</translation>
    </message>
    <message>
        <source>The signal-to-noise ratio is low (%1 dB): the result may be unsteady.</source>
        <translation>信噪比较低（%1 dB）：结果可能不稳定。</translation>
    </message>
    <message>
        <source>No measurement is good enough to be averaged.</source>
        <translation>没有足够好的测量可以平均。</translation>
    </message>
    <message>
        <source>The measurements to average have different frequencies.</source>
        <translation>要平均的测量频率点不同。</translation>
    </message>
    <message>
        <source>Line %1 of the calibration file is not a frequency and a level.</source>
        <translation>校准文件第 %1 行不是频率和电平。</translation>
    </message>
    <message>
        <source>Line %1 of the calibration file: the frequencies must rise from above 0 Hz.</source>
        <translation>校准文件第 %1 行：频率必须大于 0 Hz 且递增。</translation>
    </message>
    <message>
        <source>The calibration file holds fewer than two points.</source>
        <translation>校准文件少于两个数据点。</translation>
    </message>
    <message>
        <source>The calibration file %1 cannot be read.</source>
        <translation>无法读取校准文件 %1。</translation>
    </message>
    <message>
        <source>The file %1 is too large for a calibration file.</source>
        <translation>文件 %1 太大，不是校准文件。</translation>
    </message>
    <message>
        <source>The file %1 cannot be written.</source>
        <translation>无法写入文件 %1。</translation>
    </message>
    <message>
        <source>The timing markers are %1 ppm off their places: the recording lost or repeated samples.</source>
        <translation>定时标记偏离其位置 %1 ppm：录音丢失或重复了采样。</translation>
    </message>
</context>
<context>
    <name>MeasurementDspControl</name>
    <message>
        <source>No DSP connected.</source>
        <translation>未连接 DSP。</translation>
    </message>
    <message>
        <source>The DSP has no output %1.</source>
        <translation>DSP 没有输出 %1。</translation>
    </message>
    <message>
        <source>A measurement is already running.</source>
        <translation>已有测量正在进行。</translation>
    </message>
</context>
<context>
    <name>MeasurementRun</name>
    <message>
        <source>A measurement is already running.</source>
        <translation>已有测量正在进行。</translation>
    </message>
    <message>
        <source>Nothing to measure.</source>
        <translation>没有可测量的内容。</translation>
    </message>
    <message>
        <source>The measurement settings are not valid.</source>
        <translation>测量设置无效。</translation>
    </message>
    <message>
        <source>The playback device cannot be opened: %1</source>
        <translation>无法打开播放设备：%1</translation>
    </message>
    <message>
        <source>The microphone cannot be opened: %1</source>
        <translation>无法打开麦克风：%1</translation>
    </message>
    <message>
        <source>The microphone stopped: %1</source>
        <translation>麦克风已停止：%1</translation>
    </message>
    <message>
        <source>The playback stopped: %1</source>
        <translation>播放已停止：%1</translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Sub</source>
        <translation>超低音</translation>
    </message>
    <message>
        <source>Noise Gate</source>
        <translation>噪音门限</translation>
    </message>
    <message>
        <source>Sub Set</source>
        <translation>超低音设置</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>主界面</translation>
    </message>
    <message>
        <source>Mix</source>
        <translation>混音</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Remote Firmware Upgrade</source>
        <translation>远程固件升级</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>Load Scene From File</source>
        <translation>从电脑加载预设</translation>
    </message>
    <message>
        <source>Save Scene To File</source>
        <translation>保存预设到电脑</translation>
    </message>
    <message>
        <source>Load Whole Scene</source>
        <translation>从电脑加载全部预设</translation>
    </message>
    <message>
        <source>Save Whole Scene</source>
        <translation>保存全部预设到电脑</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Connected unit: %1</source>
        <translation>已连接设备：%1</translation>
    </message>
    <message>
        <source>Measure...</source>
        <translation>测量...</translation>
    </message>
</context>
<context>
    <name>MixChnTitle</name>
    <message>
        <source>High </source>
        <translation>高输入 </translation>
    </message>
    <message>
        <source>Aux </source>
        <translation>低输入 </translation>
    </message>
    <message>
        <source>Low </source>
        <translation>低输入 </translation>
    </message>
    <message>
        <source>BT </source>
        <translation>蓝牙 </translation>
    </message>
    <message>
        <source>SPDIF </source>
        <translation>光纤 </translation>
    </message>
    <message>
        <source>DSD </source>
        <translation>同轴 </translation>
    </message>
    <message>
        <source>%1 active</source>
        <translation>%1 使用中</translation>
    </message>
</context>
<context>
    <name>MixSource</name>
    <message>
        <source>SOURCE</source>
        <translation>主输入源</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>主输入源</translation>
    </message>
    <message>
        <source>HIGH-IN</source>
        <translation>高输入</translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>低输入</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation>低输入</translation>
    </message>
    <message>
        <source>BT</source>
        <translation>蓝牙</translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation>光纤</translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>同轴</translation>
    </message>
</context>
<context>
    <name>MixSpeakerPanel</name>
    <message>
        <source>NOTUSED</source>
        <translation>未使用</translation>
    </message>
    <message>
        <source>Front L FULL</source>
        <translation>前置 L 全频</translation>
    </message>
    <message>
        <source>Front R FULL</source>
        <translation>前置 R 全频</translation>
    </message>
    <message>
        <source>Front L High</source>
        <translation>前置 L 高音</translation>
    </message>
    <message>
        <source>Front R High</source>
        <translation>前置 R 高音</translation>
    </message>
    <message>
        <source>Front L Mid</source>
        <translation>前置 L 中音</translation>
    </message>
    <message>
        <source>Front R Mid</source>
        <translation>前置 R 中音</translation>
    </message>
    <message>
        <source>Front L Low</source>
        <translation>前置 L 低音</translation>
    </message>
    <message>
        <source>Front R Low</source>
        <translation>前置 R 低音</translation>
    </message>
    <message>
        <source>Rear L Full</source>
        <translation>后置 L 全频</translation>
    </message>
    <message>
        <source>Rear R Full</source>
        <translation>后置 R 全频</translation>
    </message>
    <message>
        <source>Rear L High</source>
        <translation>后置 L 高音</translation>
    </message>
    <message>
        <source>Rear R High</source>
        <translation>后置 R 高音</translation>
    </message>
    <message>
        <source>Rear L Mid</source>
        <translation>后置 L 中音</translation>
    </message>
    <message>
        <source>Rear R Mid</source>
        <translation>后置 R 中音</translation>
    </message>
    <message>
        <source>Rear L Low</source>
        <translation>后置 L 低音</translation>
    </message>
    <message>
        <source>Rear R Low</source>
        <translation>后置 R 低音</translation>
    </message>
    <message>
        <source>Front Center Full</source>
        <translation>中置全频</translation>
    </message>
    <message>
        <source>Front Center High</source>
        <translation>中置高音</translation>
    </message>
    <message>
        <source>Front Center Mid</source>
        <translation>中置中音</translation>
    </message>
    <message>
        <source>Front Center Low</source>
        <translation>中置低音</translation>
    </message>
    <message>
        <source>D-pillar L</source>
        <translation>D柱 L</translation>
    </message>
    <message>
        <source>D-pillar R</source>
        <translation>D柱 R</translation>
    </message>
    <message>
        <source>Subwoofer_1</source>
        <translation>超低音 1</translation>
    </message>
    <message>
        <source>Subwoofer_2</source>
        <translation>超低音 2</translation>
    </message>
    <message>
        <source>Subwoofer_3</source>
        <translation>超低音 3</translation>
    </message>
    <message>
        <source>Subwoofer_4</source>
        <translation>超低音 4</translation>
    </message>
    <message>
        <source>Output %1 speaker type</source>
        <translation>输出 %1 扬声器类型</translation>
    </message>
    <message>
        <source>Speaker role of output %1: click for the list; a role another output has is not offered</source>
        <translation>输出 %1 的喇叭类型：点击打开列表；其他输出已使用的类型不再提供</translation>
    </message>
</context>
<context>
    <name>MsgBox</name>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>NoiseSetView</name>
    <message>
        <source>Noise Gate</source>
        <translation>噪音门限</translation>
    </message>
    <message>
        <source>Noise Gate Set</source>
        <translation>噪音门设置</translation>
    </message>
    <message>
        <source>Gate Switch</source>
        <translation>开关</translation>
    </message>
    <message>
        <source>Threshold Level</source>
        <translation>阈值电平</translation>
    </message>
    <message>
        <source>Threshold Trigger Time</source>
        <translation>触发时间</translation>
    </message>
    <message>
        <source>Noise gate on</source>
        <translation>噪音门开启</translation>
    </message>
    <message>
        <source>Noise gate threshold in dB</source>
        <translation>噪音门阈值（dB）</translation>
    </message>
    <message>
        <source>Noise gate trigger time in ms</source>
        <translation>噪音门触发时间（ms）</translation>
    </message>
</context>
<context>
    <name>OptionDialog</name>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>OutputConfigPanel</name>
    <message>
        <source>NOTUSED</source>
        <translation>未使用</translation>
    </message>
    <message>
        <source>Front L FULL</source>
        <translation>前置 L 全频</translation>
    </message>
    <message>
        <source>Front R FULL</source>
        <translation>前置 R 全频</translation>
    </message>
    <message>
        <source>Front L High</source>
        <translation>前置 L 高音</translation>
    </message>
    <message>
        <source>Front R High</source>
        <translation>前置 R 高音</translation>
    </message>
    <message>
        <source>Front L Mid</source>
        <translation>前置 L 中音</translation>
    </message>
    <message>
        <source>Front R Mid</source>
        <translation>前置 R 中音</translation>
    </message>
    <message>
        <source>Front L Low</source>
        <translation>前置 L 低音</translation>
    </message>
    <message>
        <source>Front R Low</source>
        <translation>前置 R 低音</translation>
    </message>
    <message>
        <source>Rear L Full</source>
        <translation>后置 L 全频</translation>
    </message>
    <message>
        <source>Rear R Full</source>
        <translation>后置 R 全频</translation>
    </message>
    <message>
        <source>Rear L High</source>
        <translation>后置 L 高音</translation>
    </message>
    <message>
        <source>Rear R High</source>
        <translation>后置 R 高音</translation>
    </message>
    <message>
        <source>Rear L Mid</source>
        <translation>后置 L 中音</translation>
    </message>
    <message>
        <source>Rear R Mid</source>
        <translation>后置 R 中音</translation>
    </message>
    <message>
        <source>Rear L Low</source>
        <translation>后置 L 低音</translation>
    </message>
    <message>
        <source>Rear R Low</source>
        <translation>后置 R 低音</translation>
    </message>
    <message>
        <source>Front Center Full</source>
        <translation>中置全频</translation>
    </message>
    <message>
        <source>Front Center High</source>
        <translation>中置高音</translation>
    </message>
    <message>
        <source>Front Center Mid</source>
        <translation>中置中音</translation>
    </message>
    <message>
        <source>Front Center Low</source>
        <translation>中置低音</translation>
    </message>
    <message>
        <source>D-pillar L</source>
        <translation>D柱 L</translation>
    </message>
    <message>
        <source>D-pillar R</source>
        <translation>D柱 R</translation>
    </message>
    <message>
        <source>Subwoofer_1</source>
        <translation>超低音 1</translation>
    </message>
    <message>
        <source>Subwoofer_2</source>
        <translation>超低音 2</translation>
    </message>
    <message>
        <source>Subwoofer_3</source>
        <translation>超低音 3</translation>
    </message>
    <message>
        <source>Subwoofer_4</source>
        <translation>超低音 4</translation>
    </message>
    <message>
        <source>Output %1 level</source>
        <translation>输出 %1 电平</translation>
    </message>
    <message>
        <source>Output %1 level in dB</source>
        <translation>输出 %1 电平（dB）</translation>
    </message>
    <message>
        <source>Output %1 on</source>
        <translation>输出 %1 开启</translation>
    </message>
    <message>
        <source>Output %1 link group</source>
        <translation>输出 %1 联动组</translation>
    </message>
    <message>
        <source>Output %1 link</source>
        <translation>输出 %1 联动</translation>
    </message>
    <message>
        <source>Output %1 speaker type</source>
        <translation>输出 %1 扬声器类型</translation>
    </message>
    <message>
        <source>Output %1 select</source>
        <translation>选择输出 %1</translation>
    </message>
    <message>
        <source>Switches output %1 on or off (off: muted, its level is kept)</source>
        <translation>打开或关闭输出 %1（关闭：静音，音量保留）</translation>
    </message>
    <message>
        <source>Speaker role of output %1: click for the list; a new role brings its default crossover</source>
        <translation>输出 %1 的喇叭类型：点击打开列表；新的类型带来其默认分频</translation>
    </message>
    <message>
        <source>Selects output %1 for EQ editing</source>
        <translation>选择输出 %1 进行均衡编辑</translation>
    </message>
</context>
<context>
    <name>OutputSelPanel</name>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>0°</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>输出 </translation>
    </message>
    <message>
        <source>Output %1 visible</source>
        <translation>输出 %1 可见</translation>
    </message>
    <message>
        <source>Output %1 polarity</source>
        <translation>输出 %1 极性</translation>
    </message>
    <message>
        <source>Shows or hides the curve of output %1 in the EQ view</source>
        <translation>在均衡视图中显示或隐藏输出 %1 的曲线</translation>
    </message>
</context>
<context>
    <name>ParamName</name>
    <message>
        <source>Output %1 level</source>
        <translation>输出 %1 电平</translation>
    </message>
    <message>
        <source>Output %1 polarity</source>
        <translation>输出 %1 相位</translation>
    </message>
    <message>
        <source>Output %1 speaker type</source>
        <translation>输出 %1 扬声器类型</translation>
    </message>
    <message>
        <source>Output %1 delay</source>
        <translation>输出 %1 延时</translation>
    </message>
    <message>
        <source>Output %1 EQ bypass</source>
        <translation>输出 %1 EQ 旁通</translation>
    </message>
    <message>
        <source>Output %1 band %2 gain</source>
        <translation>输出 %1 频段 %2 增益</translation>
    </message>
    <message>
        <source>Output %1 band %2 Q</source>
        <translation>输出 %1 频段 %2 Q 值</translation>
    </message>
    <message>
        <source>Output %1 band %2 type</source>
        <translation>输出 %1 频段 %2 类型</translation>
    </message>
    <message>
        <source>Output %1 high-pass frequency</source>
        <translation>输出 %1 高通频率</translation>
    </message>
    <message>
        <source>Output %1 low-pass frequency</source>
        <translation>输出 %1 低通频率</translation>
    </message>
    <message>
        <source>Output %1 band %2 frequency</source>
        <translation>输出 %1 频段 %2 频率</translation>
    </message>
    <message>
        <source>Output %1 high-pass slope</source>
        <translation>输出 %1 高通斜率</translation>
    </message>
    <message>
        <source>Output %1 low-pass slope</source>
        <translation>输出 %1 低通斜率</translation>
    </message>
    <message>
        <source>Output %1 high-pass characteristic</source>
        <translation>输出 %1 高通特性</translation>
    </message>
    <message>
        <source>Output %1 low-pass characteristic</source>
        <translation>输出 %1 低通特性</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>音源</translation>
    </message>
    <message>
        <source>Sub attack</source>
        <translation>低音启动时间</translation>
    </message>
    <message>
        <source>Sub delay</source>
        <translation>低音延时</translation>
    </message>
    <message>
        <source>Sub threshold</source>
        <translation>低音阈值</translation>
    </message>
    <message>
        <source>Noise gate threshold</source>
        <translation>噪声门阈值</translation>
    </message>
    <message>
        <source>Noise gate attack</source>
        <translation>噪声门启动时间</translation>
    </message>
    <message>
        <source>Noise gate delay</source>
        <translation>噪声门延时</translation>
    </message>
    <message>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <source>off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>HIGH-IN</source>
        <translation>高输入</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation>低输入</translation>
    </message>
    <message>
        <source>BT</source>
        <translation>蓝牙</translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation>光纤</translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>同轴</translation>
    </message>
    <message>
        <source>Output %1 on/off</source>
        <translation>输出 %1 开关</translation>
    </message>
    <message>
        <source>Sub mix source</source>
        <translation>低音混音音源</translation>
    </message>
    <message>
        <source>Sub mix share</source>
        <translation>低音混音比例</translation>
    </message>
    <message>
        <source>Sub mix on/off</source>
        <translation>低音混音开关</translation>
    </message>
    <message>
        <source>Noise gate on/off</source>
        <translation>噪声门开关</translation>
    </message>
    <message>
        <source>Master input level</source>
        <translation>主输入电平</translation>
    </message>
    <message>
        <source>Master input on/off</source>
        <translation>主输入开关</translation>
    </message>
    <message>
        <source>Master output level</source>
        <translation>主输出电平</translation>
    </message>
    <message>
        <source>Master output on/off</source>
        <translation>主输出开关</translation>
    </message>
    <message>
        <source>Mixer output %1 input %2 source %3 level</source>
        <translation>混音 输出 %1 输入 %2 音源 %3 电平</translation>
    </message>
    <message>
        <source>Mixer output %1 input %2 source %3 switch</source>
        <translation>混音 输出 %1 输入 %2 音源 %3 开关</translation>
    </message>
    <message>
        <source>peaking</source>
        <translation>峰值</translation>
    </message>
    <message>
        <source>all-pass</source>
        <translation>全通</translation>
    </message>
    <message>
        <source>Butterworth</source>
        <translation>Butterworth</translation>
    </message>
    <message>
        <source>Bessel</source>
        <translation>Bessel</translation>
    </message>
    <message>
        <source>Linkwitz</source>
        <translation>Linkwitz</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>dB/oct</source>
        <translation>dB/倍频程</translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>低输入</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>NOTUSED</source>
        <translation>未使用</translation>
    </message>
    <message>
        <source>Front L FULL</source>
        <translation>前置 L 全频</translation>
    </message>
    <message>
        <source>Front R FULL</source>
        <translation>前置 R 全频</translation>
    </message>
    <message>
        <source>Front L High</source>
        <translation>前置 L 高音</translation>
    </message>
    <message>
        <source>Front R High</source>
        <translation>前置 R 高音</translation>
    </message>
    <message>
        <source>Front L Mid</source>
        <translation>前置 L 中音</translation>
    </message>
    <message>
        <source>Front R Mid</source>
        <translation>前置 R 中音</translation>
    </message>
    <message>
        <source>Front L Low</source>
        <translation>前置 L 低音</translation>
    </message>
    <message>
        <source>Front R Low</source>
        <translation>前置 R 低音</translation>
    </message>
    <message>
        <source>Rear L Full</source>
        <translation>后置 L 全频</translation>
    </message>
    <message>
        <source>Rear R Full</source>
        <translation>后置 R 全频</translation>
    </message>
    <message>
        <source>Rear L High</source>
        <translation>后置 L 高音</translation>
    </message>
    <message>
        <source>Rear R High</source>
        <translation>后置 R 高音</translation>
    </message>
    <message>
        <source>Rear L Mid</source>
        <translation>后置 L 中音</translation>
    </message>
    <message>
        <source>Rear R Mid</source>
        <translation>后置 R 中音</translation>
    </message>
    <message>
        <source>Rear L Low</source>
        <translation>后置 L 低音</translation>
    </message>
    <message>
        <source>Rear R Low</source>
        <translation>后置 R 低音</translation>
    </message>
    <message>
        <source>Subwoofer_1</source>
        <translation>超低音 1</translation>
    </message>
    <message>
        <source>Subwoofer_2</source>
        <translation>超低音 2</translation>
    </message>
    <message>
        <source>Front Center Full</source>
        <translation>中置全频</translation>
    </message>
    <message>
        <source>Front Center High</source>
        <translation>中置高音</translation>
    </message>
    <message>
        <source>Front Center Mid</source>
        <translation>中置中音</translation>
    </message>
    <message>
        <source>Front Center Low</source>
        <translation>中置低音</translation>
    </message>
    <message>
        <source>D-pillar L</source>
        <translation>D柱 L</translation>
    </message>
    <message>
        <source>D-pillar R</source>
        <translation>D柱 R</translation>
    </message>
    <message>
        <source>STW L</source>
        <translation>方向盘 L</translation>
    </message>
    <message>
        <source>STW R</source>
        <translation>方向盘 R</translation>
    </message>
    <message>
        <source>Subwoofer_3</source>
        <translation>超低音 3</translation>
    </message>
    <message>
        <source>Subwoofer_4</source>
        <translation>超低音 4</translation>
    </message>
</context>
<context>
    <name>ResponseFile</name>
    <message>
        <source>The file is larger than 10 MB and was not read.</source>
        <translation>文件大于 10 MB，未读取。</translation>
    </message>
    <message>
        <source>The file is not a text file.</source>
        <translation>该文件不是文本文件。</translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation>无法打开该文件。</translation>
    </message>
    <message>
        <source>Line %1: a frequency and a level in dB were expected.</source>
        <translation>第 %1 行：应为频率和以 dB 表示的电平。</translation>
    </message>
    <message>
        <source>Line %1: the phase is not a number.</source>
        <translation>第 %1 行：相位不是数字。</translation>
    </message>
    <message>
        <source>Line %1: the frequency must be above 0 Hz.</source>
        <translation>第 %1 行：频率必须大于 0 Hz。</translation>
    </message>
    <message>
        <source>Line %1: the frequency is not above the one before; frequencies must rise without repeats.</source>
        <translation>第 %1 行：频率不高于上一行；频率必须递增且不能重复。</translation>
    </message>
    <message>
        <source>Line %1: the number of columns differs from the lines before.</source>
        <translation>第 %1 行：列数与前面的行不同。</translation>
    </message>
    <message>
        <source>The file holds %1 data points; at least %2 are needed.</source>
        <translation>文件包含 %1 个数据点；至少需要 %2 个。</translation>
    </message>
    <message>
        <source>The file is UTF-16 text.</source>
        <translation>该文件为 UTF-16 文本。</translation>
    </message>
    <message>
        <source>The file is not UTF-8 text; it was read in the code page %1.</source>
        <translation>该文件不是 UTF-8 文本；已按代码页 %1 读取。</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>第 %1 列</translation>
    </message>
    <message>
        <source>The text before the data was skipped (line %1).</source>
        <translation>已跳过数据前的文本（第 %1 行）。</translation>
    </message>
    <message>
        <source>The text after the data was skipped (line %1).</source>
        <translation>已跳过数据后的文本（第 %1 行）。</translation>
    </message>
    <message>
        <source>The text before the data was skipped (lines %1 to %2).</source>
        <translation>已跳过数据前的文本（第 %1 至 %2 行）。</translation>
    </message>
    <message>
        <source>The text after the data was skipped (lines %1 to %2).</source>
        <translation>已跳过数据后的文本（第 %1 至 %2 行）。</translation>
    </message>
</context>
<context>
    <name>SceneFileFlows</name>
    <message>
        <source>Another scene operation is still running. Please wait until it has finished.</source>
        <translation>另一个预设操作仍在进行中，请等待其完成。</translation>
    </message>
    <message>
        <source>Save to a single file or multiple files?</source>
        <translation>保存为单个文件还是多个文件？</translation>
    </message>
    <message>
        <source>A single file</source>
        <translation>单个文件</translation>
    </message>
    <message>
        <source>multiple files</source>
        <translation>多个文件</translation>
    </message>
    <message>
        <source>Load from a single file or multiple files?</source>
        <translation>从单个文件还是多个文件加载？</translation>
    </message>
    <message>
        <source>Select a file to save scene ...</source>
        <translation>选择保存预设的文件……</translation>
    </message>
    <message>
        <source>Reading scene %1 from device ...</source>
        <translation>正在从设备读取预设 %1……</translation>
    </message>
    <message>
        <source>Write scene %1 to file ...</source>
        <translation>正在将预设 %1 写入文件……</translation>
    </message>
    <message>
        <source>Write scene %1 to file successful !</source>
        <translation>预设 %1 写入文件成功！</translation>
    </message>
    <message>
        <source>Write scene %1 to file failed !</source>
        <translation>预设 %1 写入文件失败！</translation>
    </message>
    <message>
        <source>Writing current scene configuration to file...</source>
        <translation>正在将当前预设配置写入文件……</translation>
    </message>
    <message>
        <source>Save the current scene configuration to the file successfully!</source>
        <translation>当前预设配置已成功保存到文件！</translation>
    </message>
    <message>
        <source>Save the current scene configuration to the file failed!</source>
        <translation>当前预设配置保存到文件失败！</translation>
    </message>
    <message>
        <source>Import to scene ...</source>
        <translation>导入到预设……</translation>
    </message>
    <message>
        <source>Select scene file ...</source>
        <translation>选择预设文件……</translation>
    </message>
    <message>
        <source>Write data to scene %1 ...</source>
        <translation>正在向预设 %1 写入数据……</translation>
    </message>
    <message>
        <source>Write data to scene %1 success !</source>
        <translation>预设 %1 数据写入成功！</translation>
    </message>
    <message>
        <source>Write data to scene %1 failed !</source>
        <translation>预设 %1 数据写入失败！</translation>
    </message>
    <message>
        <source>Refresh parameter ...</source>
        <translation>正在刷新参数……</translation>
    </message>
    <message>
        <source>Refresh parameter failed !</source>
        <translation>刷新参数失败！</translation>
    </message>
    <message>
        <source>Select a scene file to import ...</source>
        <translation>选择要导入的预设文件……</translation>
    </message>
    <message>
        <source>The selected file is invalid!</source>
        <translation>所选文件无效！</translation>
    </message>
    <message>
        <source>Importing scene file ...</source>
        <translation>正在导入预设文件……</translation>
    </message>
    <message>
        <source>Scene file imported successfully!</source>
        <translation>预设文件导入成功！</translation>
    </message>
    <message>
        <source>Scene file imported failed!</source>
        <translation>预设文件导入失败！</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>No valid scene !</source>
        <translation>没有有效的预设！</translation>
    </message>
    <message>
        <source>Save Scenes ...</source>
        <translation>保存预设……</translation>
    </message>
    <message>
        <source>Write scene failed !</source>
        <translation>预设写入失败！</translation>
    </message>
    <message>
        <source>Read scene %1 ...</source>
        <translation>正在读取预设 %1……</translation>
    </message>
    <message>
        <source>Read scene %1 failed !</source>
        <translation>预设 %1 读取失败！</translation>
    </message>
    <message>
        <source>Export scene finished !</source>
        <translation>预设导出完成！</translation>
    </message>
    <message>
        <source>Select a directory to save scene ...</source>
        <translation>选择保存预设的文件夹……</translation>
    </message>
    <message>
        <source>File is invail!</source>
        <translation>文件无效！</translation>
    </message>
    <message>
        <source>Select scene files ...</source>
        <translation>选择多个预设文件……</translation>
    </message>
    <message>
        <source>Import scene finished !</source>
        <translation>预设导入完成！</translation>
    </message>
    <message>
        <source>Import scene finished ! Scenes not written: %1</source>
        <translation>预设导入完成！未写入的预设：%1</translation>
    </message>
</context>
<context>
    <name>SceneFileSelctor</name>
    <message>
        <source>Select scene file ...</source>
        <translation>选择预设文件……</translation>
    </message>
    <message>
        <source>Invalid scene file !</source>
        <translation>预设文件无效！</translation>
    </message>
    <message>
        <source>Select scene files ...</source>
        <translation>选择多个预设文件……</translation>
    </message>
    <message>
        <source>Select sence files ...</source>
        <translation>选择预设文件……</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Look up ...</source>
        <translation>浏览……</translation>
    </message>
    <message>
        <source>Look up file for preset %1</source>
        <translation>为预设 %1 浏览文件</translation>
    </message>
    <message>
        <source>Preset %1 file</source>
        <translation>预设 %1 文件</translation>
    </message>
</context>
<context>
    <name>SceneSelector</name>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>预设</translation>
    </message>
</context>
<context>
    <name>SelectDialog</name>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>SourceSelPanel</name>
    <message>
        <source>SOURCE</source>
        <translation>主输入源</translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>低输入</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation>低输入</translation>
    </message>
    <message>
        <source>HIGH-IN</source>
        <translation>高输入</translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation>光纤</translation>
    </message>
    <message>
        <source>BT</source>
        <translation>蓝牙</translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>同轴</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>主输入源</translation>
    </message>
</context>
<context>
    <name>SpeakerRoleList</name>
    <message>
        <source>Front</source>
        <translation>前置</translation>
    </message>
    <message>
        <source>Rear</source>
        <translation>后置</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中置</translation>
    </message>
    <message>
        <source>Subwoofer</source>
        <translation>低音</translation>
    </message>
</context>
<context>
    <name>SpeakerShowPanel</name>
    <message>
        <source>Car with the speakers</source>
        <translation>车辆与扬声器</translation>
    </message>
</context>
<context>
    <name>SubChnMixPanel</name>
    <message>
        <source>HIGH-IN</source>
        <translation>高输入</translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>低输入</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation>低输入</translation>
    </message>
    <message>
        <source>BT</source>
        <translation>蓝牙</translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation>光纤</translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>同轴</translation>
    </message>
    <message>
        <source>enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>Sub Mix</source>
        <translation>超低音混音</translation>
    </message>
    <message>
        <source>Sub Source</source>
        <translation>混音输入</translation>
    </message>
    <message>
        <source>Sub Gain</source>
        <translation>混音音量</translation>
    </message>
    <message>
        <source>Sub AttackTime</source>
        <translation>超低音启动时间</translation>
    </message>
    <message>
        <source>Sub DelayTime</source>
        <translation>超低音延迟时间</translation>
    </message>
    <message>
        <source>Sub Threshold</source>
        <translation>超低音阈值</translation>
    </message>
    <message>
        <source>noiseEnable</source>
        <translation>噪音门开关</translation>
    </message>
    <message>
        <source>noiseThreshold</source>
        <translation>噪音门阈值</translation>
    </message>
    <message>
        <source>noiseAttackMs</source>
        <translation>噪音门启动时间（ms）</translation>
    </message>
    <message>
        <source>noiseDelayMs</source>
        <translation>噪音门延迟时间（ms）</translation>
    </message>
    <message>
        <source>Sub source</source>
        <translation>混音输入</translation>
    </message>
    <message>
        <source>Sub gain in percent</source>
        <translation>混音音量（百分比）</translation>
    </message>
    <message>
        <source>Sub attack time</source>
        <translation>超低音启动时间</translation>
    </message>
    <message>
        <source>Sub delay time</source>
        <translation>超低音延迟时间</translation>
    </message>
    <message>
        <source>Sub threshold in percent</source>
        <translation>超低音阈值（百分比）</translation>
    </message>
    <message>
        <source>Noise gate on</source>
        <translation>噪音门开启</translation>
    </message>
    <message>
        <source>Noise gate threshold in dB</source>
        <translation>噪音门阈值（dB）</translation>
    </message>
    <message>
        <source>Noise gate attack time in ms</source>
        <translation>噪音门启动时间（ms）</translation>
    </message>
    <message>
        <source>Noise gate delay time in ms</source>
        <translation>噪音门延迟时间（ms）</translation>
    </message>
</context>
<context>
    <name>SubMixPanel</name>
    <message>
        <source>Sub Source</source>
        <translation>混音输入</translation>
    </message>
    <message>
        <source>Sub source</source>
        <translation>混音输入</translation>
    </message>
    <message>
        <source>Sub level</source>
        <translation>混音音量</translation>
    </message>
    <message>
        <source>HIGH-IN</source>
        <translation>高输入</translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>低输入</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation>低输入</translation>
    </message>
    <message>
        <source>BT</source>
        <translation>蓝牙</translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation>光纤</translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>同轴</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
    <message>
        <source>30%</source>
        <translation>30%</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50%</translation>
    </message>
    <message>
        <source>80%</source>
        <translation>80%</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
</context>
<context>
    <name>SubSetView</name>
    <message>
        <source>Sub Setup</source>
        <translation>超低音设置</translation>
    </message>
    <message>
        <source>Please select channel(Up to 4 channels)</source>
        <translation>请选择通道（最多4个通道）</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Make the chosen channels subwoofers</source>
        <translation>将所选通道设为超低音</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>0°</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>Subwoofer polarity inverted</source>
        <translation>超低音相位反转</translation>
    </message>
    <message>
        <source>Subwoofer mute</source>
        <translation>超低音静音</translation>
    </message>
    <message>
        <source>CH %1</source>
        <translation>通道 %1</translation>
    </message>
    <message>
        <source>Channel %1 as subwoofer</source>
        <translation>通道 %1 作为超低音</translation>
    </message>
    <message>
        <source>Subwoofer now</source>
        <translation>当前为超低音</translation>
    </message>
</context>
<context>
    <name>SysManager</name>
    <message>
        <source>The device did not take the change. Check the USB connection.</source>
        <translation>设备未接受此更改。请检查 USB 连接。</translation>
    </message>
</context>
<context>
    <name>TitleItem</name>
    <message>
        <source>Output %1 on</source>
        <translation>输出 %1 开启</translation>
    </message>
    <message>
        <source>Switches output %1 on or off (off: muted, its level is kept)</source>
        <translation>打开或关闭输出 %1（关闭：静音，音量保留）</translation>
    </message>
</context>
<context>
    <name>UndoControls</name>
    <message>
        <source>A load from the device, a preset recall or a change of device starts a new history.</source>
        <translation>从设备加载、调用预设或更换设备都会开始新的历史记录。</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>没有可撤销的操作</translation>
    </message>
    <message numerus="yes">
        <source>Undo: %1 and %n more</source>
        <translation>
            <numerusform>撤销：%1 及另外 %n 项</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo: %1</source>
        <translation>撤销：%1</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>没有可重做的操作</translation>
    </message>
    <message numerus="yes">
        <source>Redo: %1 and %n more</source>
        <translation>
            <numerusform>重做：%1 及另外 %n 项</numerusform>
        </translation>
    </message>
    <message>
        <source>Redo: %1</source>
        <translation>重做：%1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
</context>
<context>
    <name>WhatChangedDialog</name>
    <message>
        <source>Select a preset file to compare with ...</source>
        <translation>选择要比较的预设文件……</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a preset file of this device; the comparison stays as it was.</source>
        <translation>“%1”不是本设备的预设文件；比较保持不变。</translation>
    </message>
    <message>
        <source>Preset file: %1</source>
        <translation>预设文件：%1</translation>
    </message>
    <message>
        <source>What changed</source>
        <translation>更改内容</translation>
    </message>
    <message>
        <source>Compare with</source>
        <translation>比较对象</translation>
    </message>
    <message>
        <source>Last loaded from the device</source>
        <translation>上次从设备加载的配置</translation>
    </message>
    <message>
        <source>Preset file ...</source>
        <translation>预设文件……</translation>
    </message>
    <message>
        <source>The other A/B version</source>
        <translation>另一个 A/B 版本</translation>
    </message>
    <message>
        <source>What the working configuration is compared with</source>
        <translation>当前配置的比较对象</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Old value</source>
        <translation>旧值</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>新值</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>差异</translation>
    </message>
    <message>
        <source>Nothing differs from the reference.</source>
        <translation>与比较对象没有差异。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Close what changed</source>
        <translation>关闭更改内容</translation>
    </message>
    <message>
        <source>The preset as stored on the unit</source>
        <translation>设备中保存的预设</translation>
    </message>
</context>
<context>
    <name>WndTitleBar</name>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>eqwin</name>
    <message>
        <source>EQ curves</source>
        <translation>均衡曲线</translation>
    </message>
    <message>
        <source>No band selected</source>
        <translation>未选择频段</translation>
    </message>
    <message>
        <source>High-pass filter: %1 Hz, order %2</source>
        <translation>高通滤波器：%1 Hz，阶数 %2</translation>
    </message>
    <message>
        <source>Low-pass filter: %1 Hz, order %2</source>
        <translation>低通滤波器：%1 Hz，阶数 %2</translation>
    </message>
    <message>
        <source>Band %1: %2 Hz, %3 dB, Q %4</source>
        <translation>频段 %1：%2 Hz，%3 dB，Q %4</translation>
    </message>
</context>
</TS>
