#pragma once

// Object identifiers the library reads over SNMP on the network port, as the
// dotted text the channel hands to its observer. The printers' own objects live
// under enterprise 7351; those under 1.3.6.1.4.1.11 are another enterprise's
// subtree that the printers also serve.
inline constexpr char MIB_LOCATION[] = "1.3.6.1.2.1.1.6.0";
inline constexpr char MIB_MAC[] = "1.3.6.1.2.1.2.2.1.6.1";
inline constexpr char MIB_MODEL[] = "1.3.6.1.2.1.25.3.2.1.3.1";
inline constexpr char MIB_STATUS_REQUEST[] = "1.3.6.1.4.1.7351.3.3.9.1.6.1.0";
inline constexpr char MIB_TEMPLATE_LIST_NUM[] = "1.3.6.1.4.1.7351.3.3.9.1.6.4.0";
inline constexpr char MIB_TEMPLATE_HEADER[] = "1.3.6.1.4.1.7351.3.3.9.1.6.5.0";
inline constexpr char MIB_TRANSFER_STATUS_REQUEST[] = "1.3.6.1.4.1.7351.3.3.9.1.6.3.0";
inline constexpr char MIB_FIRM_VER[] = "1.3.6.1.2.1.43.15.1.1.6.1.1";
inline constexpr char MIB_SERIAL_NO[] = "1.3.6.1.4.1.7351.2.3.9.4.2.1.5.5.1.0";
inline constexpr char MIB_STATUS_READY[] = "1.3.6.1.4.1.11.2.3.9.1.1.2.15.0";
inline constexpr char MIB_CONSOLE_DISPLAY_TEXT[] = "1.3.6.1.2.1.43.16.5.1.2.1.1";
// A 36-byte reply whose bytes 10 to 13 hold the page count, most significant first.
inline constexpr char MIB_INFO_COUNTER[] = "1.3.6.1.4.1.7351.2.3.9.4.2.1.5.5.10.0";
inline constexpr char MIB_HR_PRINTER_STATUS[] = "1.3.6.1.2.1.25.3.5.1.1.1";
inline constexpr char MIB_COVER_OPEN[] = "1.3.6.1.4.1.11.2.3.9.1.1.2.17.0";
inline constexpr char MIB_CASSETE_EMPTY[] = "1.3.6.1.4.1.11.2.3.9.1.1.2.11.0";
inline constexpr char MIB_DIFFERENT_PAPER[] = "1.3.6.1.4.1.11.2.3.9.1.1.2.9.0";
inline constexpr char MIB_TRANSFER_MODE_SUPPORT[] = "1.3.6.1.4.1.7351.3.3.9.1.6.6.0";
inline constexpr char MIB_tvIPv6Enable[] = "1.3.6.1.4.1.7351.2.4.3.7351.5.15.2.0";
inline constexpr char MIB_tvIPv6Priority[] = "1.3.6.1.4.1.7351.2.4.3.7351.5.15.3.0";
inline constexpr char MIB_tvMultiIFTCPIPMethod_2[] = "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.4.2";
inline constexpr char MIB_tvMultiIFTCPIPAddress_2[] = "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.1.2";
inline constexpr char MIB_tvMultiIFTCPIPSubnetMask_2[] = "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.2.2";
inline constexpr char MIB_tvMultiIFTCPIPGateway_2[] = "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.3.2";
inline constexpr char MIB_tvMultiIFTCPIPDNSIPSetup_2[] = "1.3.6.1.4.1.7351.2.4.4.99.1.1.1.1.2";
inline constexpr char MIB_tvMultiIFPrimaryDNSIPAddress_2[] = "1.3.6.1.4.1.7351.2.4.4.99.1.1.1.2.2";
inline constexpr char MIB_tvMultiIFSecondaryDNSIPAddress_2[] = "1.3.6.1.4.1.7351.2.4.4.99.1.1.1.3.2";
inline constexpr char MIB_tvMultiIFIPv6StaticAddressEnable_2[] = "1.3.6.1.4.1.7351.2.4.4.1240.5.15.4.1.2.2.1";
inline constexpr char MIB_tvMultiIFIPv6StaticAddress_2[] = "1.3.6.1.4.1.7351.2.4.4.1240.5.15.4.1.3.2.1";
inline constexpr char MIB_tvMultiIFPrimaryDNSIPv6Address_2[] = "1.3.6.1.4.1.7351.2.4.4.1240.5.15.5.1.1.2";
inline constexpr char MIB_tvMultiIFSecondaryDNSIPv6Address_2[] = "1.3.6.1.4.1.7351.2.4.4.1240.5.15.5.1.2.2";
inline constexpr char MIB_tvMultiIFIPv6AddressCount_2[] = "1.3.6.1.4.1.7351.2.4.4.1240.5.15.1.1.1.2";
// A prefix: the index of the wanted address is appended.
inline constexpr char MIB_tvMultiIFIPv6Address_2[] = "1.3.6.1.4.1.7351.2.4.4.1240.5.15.2.1.2.2.";
inline constexpr char MIB_tvpsWLanName[] = "1.3.6.1.4.1.7351.2.4.3.100.11.1.3.0";
inline constexpr char MIB_tvpsWLanCommMode[] = "1.3.6.1.4.1.7351.2.4.3.100.11.1.4.0";
inline constexpr char MIB_tvpsWLanChannel[] = "1.3.6.1.4.1.7351.2.4.3.100.11.1.5.0";
inline constexpr char MIB_tvpsWLanAuthMode[] = "1.3.6.1.4.1.7351.2.4.3.100.11.11.11.0";
inline constexpr char MIB_tvpsWLanInnerAuthMode[] = "1.3.6.1.4.1.7351.2.4.3.100.11.11.15.0";
inline constexpr char MIB_tvpsWLanEncryptMode[] = "1.3.6.1.4.1.7351.2.4.3.100.11.11.1.0";
inline constexpr char MIB_tvpsWLanAuthUserID[] = "1.3.6.1.4.1.7351.2.4.3.100.11.11.13.0";
inline constexpr char MIB_tvMultiIFNodeName_2[] = "1.3.6.1.4.1.7351.2.4.4.1240.1.5.1.4.2";
inline constexpr char MIB_tvPowerOnNetworkSetting[] = "1.3.6.1.4.1.7351.3.3.9.1.1.4.0";
inline constexpr char MIB_tvAutoPowerOffTimeSetting[] = "1.3.6.1.4.1.7351.3.3.9.1.1.3.0";
inline constexpr char MIB_tvAutoPowerOffTimeLiionSetting[] = "1.3.6.1.4.1.7351.3.3.9.1.1.5.0";
inline constexpr char MIB_tvMultiIFTCPIPUpdate[] = "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.5.2";
