#pragma once
// The dispatcher of the linear and postal encoders and the protocol limits.
#include "barcode/linear/BcdStrct.h"

namespace ngxcore {

// Encodes the record by its protocol. 1 when a symbol was made; 0 when the
// protocol is not a linear one, nDataLen is 0 or less, nSize is below -1 or
// the symbol would not fit the record's buffers (outputs then cleared).
int Bcd_GetBarcode(tagBCDSTRCT* rec);

// 1 for 0..12, 130..133, 137, 139 and 140.
int Bcd_CheckProtocol(int protocol);

// Data-length limits of protocols 0..12 (result 1); 1 and 30 and result 0
// for any other protocol.
int Bcd_GetProtocolLimit(int protocol, int* minimum, int* maximum);

// 1 when the length is allowed for the protocol.
int Bcd_CheckDataLength(int protocol, int length);

// Fills the eleven control parameters of a protocol; 0 for a protocol above 12.
int Bcd_GetControlParam(int protocol, int params[11]);

}  // namespace ngxcore
