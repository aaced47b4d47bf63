#pragma once
// Adopted by objects that keyed archiving can store. The object derives from
// NSObject as well and is registered with ClassRegistry under its
// className(), so the unarchiver can make a plain new one by name and fill
// it with initWithCoder.
class NSCoder;

class NSCoding {
public:
    virtual ~NSCoding() = default;

    // Writes every stored field under its key.
    virtual void encodeWithCoder(NSCoder& coder) const = 0;
    // Reads the fields back into a plain new object; a missing key leaves
    // the field as it is. False rejects the archive.
    virtual bool initWithCoder(NSCoder& coder) = 0;
};
