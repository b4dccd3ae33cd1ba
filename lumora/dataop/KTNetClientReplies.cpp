// What the binary client does with each reply and notice it receives.
#include "lumora/dataop/KTDataTable.h"
#include "lumora/dataop/KTFrameReader.h"
#include "lumora/dataop/KTMessages.h"
#include "lumora/dataop/KTNetClient.h"
#include "lumora/dataop/KTNoticeRecord.h"
#include "lumora/dataop/KTProjectStore.h"
#include "lumora/dataop/KTStatusChangeNotice.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/Trace.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr DWORD kUnknownDeviceNumber = 0xEFFFFFFF;
constexpr DWORD kDeviceTypeWithoutRecord = 0x1007;

// Posts a heap payload to the owner window, which then owns it; without an owner
// window the payload is freed here.
template <class T>
void PostOwned(CNetTcpC& client, UINT message, WPARAM wParam, std::unique_ptr<T> payload)
{
    if (client.PostToOwner(message, wParam, reinterpret_cast<LPARAM>(payload.get())) != 0)
        payload.release();
}

// A reply of one value of one device goes to the owner as (device type, value); a
// refusal as (0, 0). A cut frame posts nothing.
void PostDeviceValue(CNetTcpC& client, CKTFrameReader& reader, UINT message)
{
    KTAddress address;
    DWORD value = 0;
    if (!reader.ReadU32(address.Ret))
        return;
    if (address.Ret != 0) {
        client.PostToOwner(message, 0, 0);
        return;
    }
    if (reader.ReadStr(address.DevAddr) && reader.ReadU32(address.DevPort) && reader.ReadU32(address.DevType) &&
        reader.ReadU32(value))
        client.PostToOwner(message, address.DevType, value);
}

// The device and entry count that open an accepted list reply; false for a refusal
// or a cut frame. A refusal is not read past its result.
bool ReadAcceptedList(CKTFrameReader& reader, KTAddress& address, BYTE& count)
{
    if (!reader.ReadU32(address.Ret) || address.Ret != 0)
        return false;
    return reader.ReadStr(address.DevAddr) && reader.ReadU32(address.DevPort) && reader.ReadU32(address.DevType) &&
           reader.ReadU8(count);
}

void LogRefused(DWORD messageId, int total)
{
    CAppLogFile::GetInstance()->Print("binary frame msgid=%x len=%d refused: its body does not fit its length",
                                      messageId, total);
}

// Line ends of list texts become "@" before their 0XFF marks.
std::wstring ListTextToWide(const std::string& text)
{
    return FrameTextToWide(ReplaceAll(text, std::string("\r\n0XFF"), std::string("@0XFF")));
}

std::wstring SensorAddress(const std::string& text)
{
    std::wstring address = FrameTextToWide(text);
    if (address.size() > KTSensorRecord::MaxAddressLength) {
        CAppLogFile::GetInstance()->Print("sensor address of %zu characters kept to its first %zu", address.size(),
                                          KTSensorRecord::MaxAddressLength);
        address.resize(KTSensorRecord::MaxAddressLength);
    }
    return address;
}

// The stored record of that identity, or a new one from the reply's address block.
KTSensorRecord SensorToUpdate(const KTAddress& address, DWORD alarmType)
{
    const std::wstring devAddr = SensorAddress(address.DevAddr);
    if (auto found = KTDataTable::GetInstance()->FindSensor(devAddr, address.DevPort, alarmType))
        return *found;
    KTSensorRecord sensor;
    sensor.DevAddr = devAddr;
    sensor.DevPort = address.DevPort;
    sensor.DevType = address.DevType;
    sensor.AlarmType = alarmType;
    return sensor;
}

} // namespace

void CKTNetClient::Dispatch(const DWORD* header, const char* frame, int total)
{
    const DWORD messageId = header[1];
    CKTFrameReader reader(frame, total);
    switch (messageId) {
    case 0x2001:
        OnLoginReply(reader);
        break;
    case 0x2002:
        LoggedIn = 0;
        break;
    case 0x2003: {
        DWORD ret = 0;
        if (reader.ReadU32(ret))
            CAppLogFile::GetInstance()->Print("e_NetID_EnquireLinkRsp Ret = %d", static_cast<int>(ret));
        break;
    }
    case 0x2004:
        OnRequestError(reader);
        break;
    case 0x2005:
        OnDatabaseLocation(reader);
        break;
    case 0x2006:
        OnTableDownload(reader);
        break;
    case 0x2007:
        OnSceneQuery(reader);
        break;
    case 0x2008:
        OnReply2008(reader, header[4]);
        break;
    case 0x200A:
        OnSensorHandleQuery(reader, total);
        break;
    case 0x200D:
    case 0x210F:
    case 0x211F:
        OnLearnedCode(reader);
        break;
    case 0x2103:
        OnStatusQuery(reader);
        break;
    case 0x2105:
        OnSensorPairs(reader, true);
        break;
    case 0x2109:
        OnSensorPairs(reader, false);
        break;
    case 0x210B:
        OnParamSet(reader);
        break;
    case 0x210E:
        OnRs232Learned(reader);
        break;
    case 0x2118:
        OnPowerConsumption(reader);
        break;
    case 0x211C:
        OnParamQuery(reader);
        break;
    case 0x211D:
        OnVariableValue(reader);
        break;
    case 0x211E:
        OnReply211E(reader);
        break;
    case 0x2126:
        OnVideoWallStatus(reader);
        break;
    case 0x2801:
        OnNoticeRecord(reader, UM_BIN_REPLY_2801);
        break;
    case 0x2803:
        OnNoticeRecord(reader, UM_BIN_REPLY_2803);
        break;
    case 0x1104:
        OnStatusChangeNotice(reader, frame, total);
        break;
    case 0x1127:
        OnDroppedTexts(reader, 3, 2);
        break;
    case 0x1128:
        OnDroppedTexts(reader, 2, 2);
        break;
    default:
        // 0x2009, 0x200B, 0x200C, 0x2106, 0x2107, 0x210A and unknown ids change nothing.
        return;
    }
    if (reader.Failed())
        LogRefused(messageId, total);
}

void CKTNetClient::OnLoginReply(CKTFrameReader& reader)
{
    DWORD ret = 0;
    if (!reader.ReadU32(ret))
        return;
    // The reception that brought this reply has already started the keep-alive clock.
    if (ret == 0)
        LoggedIn = 1;
    PostToOwner(UM_BIN_LOGIN_REPLY, ret, 0);
}

void CKTNetClient::OnRequestError(CKTFrameReader& reader)
{
    DWORD ret = 0;
    if (!reader.ReadU32(ret))
        return;
    LPARAM kind = 0;
    if (ret == 0) {
        BYTE marker = 0;
        DWORD request = 0;
        DWORD error = 0;
        if (!reader.ReadU8(marker) || !reader.ReadU32(request) || !reader.ReadU32(error))
            return;
        if (marker == 1 && request == LoginRequest && error >= 1 && error <= 3)
            kind = error == 3 ? 4 : static_cast<LPARAM>(error);
        else if (marker == 1 && request == 0x1002 && error == 2)
            kind = 3;
    }
    PostToOwner(UM_BIN_REQUEST_ERROR, kind != 0 ? ret : 1, kind);
}

void CKTNetClient::OnDatabaseLocation(CKTFrameReader& reader)
{
    DWORD ret = 0;
    BYTE flag = 0;
    std::string url;
    if (!reader.ReadU32(ret) || ret != 0 || !reader.ReadU8(flag) || !reader.ReadStr(url))
        return;
    PostOwned(*this, UM_BIN_DATABASE_URL, 0, std::make_unique<std::string>(url));
}

void CKTNetClient::OnTableDownload(CKTFrameReader& reader)
{
    DWORD ret = 0;
    BYTE flag = 0;
    std::string path;
    if (!reader.ReadU32(ret) || ret != 0 || !reader.ReadU8(flag) || !reader.ReadStr(path))
        return;
    if (path.empty())
        PostToOwner(UM_BIN_TABLE_DOWNLOAD_REPLY, 0, 0);
    else
        PostOwned(*this, UM_BIN_TABLE_DOWNLOAD_REPLY, 0, std::make_unique<std::string>(path));
}

void CKTNetClient::OnSceneQuery(CKTFrameReader& reader)
{
    DWORD ret = 0;
    BYTE count = 0;
    if (!reader.ReadU32(ret) || ret != 0 || !reader.ReadU8(count))
        return;
    KTDataTable* table = KTDataTable::GetInstance();
    for (int i = 0; i < count; ++i) {
        BYTE scene = 0;
        BYTE ignored = 0;
        std::string name;
        if (!reader.ReadU8(scene) || !reader.ReadU8(ignored) || !reader.ReadListText(name))
            return;
        if (scene != 0 && table->IsScenePresent(scene))
            table->SetScene(scene, ListTextToWide(name));
    }
}

void CKTNetClient::OnReply2008(CKTFrameReader& reader, DWORD headerWord5)
{
    DWORD ret = 0;
    if (reader.ReadU32(ret) && ret == 1)
        PostToOwner(UM_BIN_REPLY_2008, headerWord5, 1);
}

void CKTNetClient::OnSensorHandleQuery(CKTFrameReader& reader, int total)
{
    KTAddress address;
    BYTE count = 0;
    if (!ReadAcceptedList(reader, address, count))
        return;
    for (int i = 0; i < count; ++i) {
        DWORD alarmType = 0;
        BYTE ignored = 0;
        std::string action;
        // A record that does not fit ends the walk; the records before it stay.
        if (!reader.ReadU32(alarmType) || !reader.ReadU8(ignored) || !reader.ReadListText(action))
            return;
        KTSensorRecord sensor = SensorToUpdate(address, alarmType);
        sensor.DevType = address.DevType;
        sensor.ActionOP = ListTextToWide(action);
        KTDataTable::GetInstance()->PutSensor(sensor);
    }
}

void CKTNetClient::OnLearnedCode(CKTFrameReader& reader)
{
    KTAddress address;
    if (!reader.ReadU32(address.Ret))
        return;
    if (address.Ret != 0) {
        PostToOwner(UM_BIN_CODE_LEARN_RESULT, address.Ret, 0);
        return;
    }
    CKTKeyLearning key;
    std::string keyName;
    DWORD idCode = 0;
    DWORD operateCode = 0;
    if (!reader.ReadStr(address.DevAddr) || !reader.ReadU32(address.DevPort) || !reader.ReadU32(address.DevType) ||
        !reader.ReadStr(key.CtrlID) || !reader.ReadU8(key.CtrlType) || !reader.ReadStr(key.KeyValue) ||
        !reader.ReadStr(keyName) || !reader.ReadU32(idCode) || !reader.ReadU32(operateCode))
        return;
    KTProjectStore* store = KTProjectStore::GetInstance();
    if (idCode != 0 || operateCode != 0) {
        CKTLearningValue value(idCode, operateCode, keyName);
        value.State = CKTLearningValue::StateLearnedInfrared;
        store->SetLearned(key, value, true);
        PostToOwner(UM_BIN_CODE_LEARN_RESULT, 0, 0);
    } else {
        store->RemoveLearned(key);
        PostToOwner(UM_BIN_CODE_LEARN_RESULT, static_cast<WPARAM>(-1), 0);
    }
}

void CKTNetClient::OnRs232Learned(CKTFrameReader& reader)
{
    KTAddress address;
    if (!reader.ReadU32(address.Ret))
        return;
    if (address.Ret == 0) {
        CKTKeyLearning key;
        DWORD idCode = 0;
        DWORD operateCode = 0;
        if (!reader.ReadStr(address.DevAddr) || !reader.ReadU32(address.DevPort) ||
            !reader.ReadU32(address.DevType) || !reader.ReadStr(key.CtrlID) || !reader.ReadU8(key.CtrlType) ||
            !reader.ReadStr(key.KeyValue) || !reader.ReadU32(idCode) || !reader.ReadU32(operateCode))
            return;
        KTProjectStore* store = KTProjectStore::GetInstance();
        if (idCode != 0 || operateCode != 0) {
            CKTLearningValue value = store->FindLearned(key).value_or(CKTLearningValue());
            value.IDCode = idCode;
            value.OperateCode = operateCode;
            store->SetLearned(key, value, false);
        } else {
            store->RemoveLearned(key);
        }
    }
    PostToOwner(UM_BIN_CODE_LEARN_RESULT, address.Ret, 0);
}

void CKTNetClient::OnStatusQuery(CKTFrameReader& reader)
{
    PostDeviceValue(*this, reader, UM_BIN_STATUS_QUERY_REPLY);
}

void CKTNetClient::OnSensorPairs(CKTFrameReader& reader, bool alarmCondition)
{
    KTAddress address;
    BYTE count = 0;
    if (!ReadAcceptedList(reader, address, count))
        return;
    if (!reader.HasRoomFor(count, 8))
        return;
    for (int i = 0; i < count; ++i) {
        DWORD alarmType = 0;
        DWORD value = 0;
        reader.ReadU32(alarmType);
        reader.ReadU32(value);
        KTSensorRecord sensor = SensorToUpdate(address, alarmType);
        if (alarmCondition) {
            sensor.IsAlarm = 1;
            sensor.AlarmCondition = value;
        } else {
            sensor.IsAction = value;
        }
        KTDataTable::GetInstance()->PutSensor(sensor);
    }
}

void CKTNetClient::OnParamSet(CKTFrameReader& reader)
{
    DWORD ret = 0;
    if (reader.ReadU32(ret))
        PostToOwner(UM_BIN_PARAM_SET_REPLY, ret, 0);
}

void CKTNetClient::OnPowerConsumption(CKTFrameReader& reader)
{
    PostDeviceValue(*this, reader, UM_BIN_POWER_CONSUMPTION_REPLY);
}

void CKTNetClient::OnParamQuery(CKTFrameReader& reader)
{
    KTAddress address;
    BYTE count = 0;
    if (!reader.ReadAddr(address) || address.Ret != 0 || !reader.ReadU8(count))
        return;
    if (!reader.HasRoomFor(count, 8))
        return;
    DWORD deviceNumber = address.DevType == kDeviceTypeWithoutRecord ? kUnknownDeviceNumber : 0;
    if (auto device = KTDataTable::GetInstance()->FindDevice(FrameTextToWide(address.DevAddr), address.DevPort))
        deviceNumber = device->DeviceNumber;
    for (int i = 0; i < count; ++i) {
        DWORD parameter = 0;
        DWORD value = 0;
        reader.ReadU32(parameter);
        reader.ReadU32(value);
        // The parameter picks the message number: keep it inside the application's range.
        if (parameter > kLastParamQueryMessage - UM_BIN_PARAM_QUERY_REPLY) {
            CAppLogFile::GetInstance()->Print("parameter %u of a device parameter reply refused", parameter);
            continue;
        }
        PostToOwner(UM_BIN_PARAM_QUERY_REPLY + parameter, deviceNumber, value);
    }
}

void CKTNetClient::OnVariableValue(CKTFrameReader& reader)
{
    DWORD ret = 0;
    DWORD varSN = 0;
    DWORD ignored = 0;
    if (!reader.ReadU32(ret) || !reader.ReadU32(varSN) || !reader.ReadU32(ignored))
        return;
    if (ret == 0) {
        std::string value;
        if (!reader.ReadStr(value))
            return;
        WriteLevelLog(__FILE__, __func__, __LINE__, 0, "OnVariableValueQueryRsp nRet = %d VarSN=%u VarValue=%s",
                      static_cast<int>(ret), varSN, value.c_str());
        if (!value.empty()) {
            KTProjectStore* store = KTProjectStore::GetInstance();
            store->SetVariableValue(store->FindVariable(varSN), FrameTextToWide(value));
        }
    }
    PostToOwner(UM_BIN_VARIABLE_VALUE_REPLY, varSN, static_cast<LPARAM>(ret));
}

void CKTNetClient::OnReply211E(CKTFrameReader& reader)
{
    DWORD ret = 0;
    DWORD value = 0;
    if (reader.ReadU32(ret) && reader.ReadU32(value))
        PostToOwner(UM_BIN_REPLY_211E, value, static_cast<LPARAM>(ret));
}

void CKTNetClient::OnVideoWallStatus(CKTFrameReader& reader)
{
    DWORD ret = 0;
    if (!reader.ReadU32(ret))
        return;
    if (ret != 0) {
        TraceText("OnVideoWallStatusQueryRsp ret = 0;\r\n");
        return;
    }
    std::string text;
    DWORD number = 0;
    if (reader.ReadStr(text) && reader.ReadStr(text) && reader.ReadU32(number))
        reader.ReadStr(text);
}

void CKTNetClient::OnNoticeRecord(CKTFrameReader& reader, UINT message)
{
    auto record = std::make_unique<KTNoticeRecord>();
    if (!reader.ReadStr(record->FirstText) || !reader.ReadU32(record->Numbers[0]) ||
        !reader.ReadU32(record->Numbers[1]) || !reader.ReadU32(record->Numbers[2]) ||
        !reader.ReadStr(record->SecondText))
        return;
    PostOwned(*this, message, 0, std::move(record));
}

void CKTNetClient::OnStatusChangeNotice(CKTFrameReader& reader, const char* frame, int total)
{
    KTAddress address;
    BYTE count = 0;
    if (!reader.ReadStr(address.DevAddr) || !reader.ReadU32(address.DevPort) || !reader.ReadU32(address.DevType) ||
        !reader.ReadU8(count))
        return;
    if (!reader.HasRoomFor(count, 8))
        return;
    if (count == 0)
        return;
    const size_t pairsAt = 4 + address.DevAddr.size() + 4 + 4 + 1;
    auto notice = std::make_unique<KTStatusChangeNotice>();
    notice->Body.assign(frame + kKTHeaderSize, frame + total);
    for (size_t i = 0; i < size_t{count} * 2; ++i) {
        char* word = notice->Body.data() + pairsAt + 4 * i;
        const DWORD host = ReadBigEndian32(word);
        std::memcpy(word, &host, sizeof(host));
    }
    PostOwned(*this, UM_BIN_STATUS_CHANGE_NOTICE, address.DevType, std::move(notice));
}

void CKTNetClient::OnDroppedTexts(CKTFrameReader& reader, int textsBefore, int textsAfter)
{
    std::string text;
    DWORD number = 0;
    for (int i = 0; i < textsBefore; ++i)
        reader.ReadStr(text);
    reader.ReadU32(number);
    for (int i = 0; i < textsAfter; ++i)
        reader.ReadStr(text);
}
