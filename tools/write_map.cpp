// Writes the map file that the crash report reads for symbol names and source lines, from a
// program's symbol table and line table. Addresses are written as section:offset, the section
// being the program's loadable segment counted from 1 and the offset the distance into it, as
// the crash report names the addresses of its call stack.
//
// usage: write_map PROGRAM MAPFILE

#include <elf.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

// One loadable part of the program in memory: its start address and its length in bytes, which
// includes any zero-filled tail that has no bytes in the file.
struct Segment
{
    uint64_t address;
    uint64_t extent;
};

// Filled by LoadProgram and read by everything after it. The order of segments matters, because
// Locate turns an index here into the section number of the map.
struct Program
{
    std::vector<uint8_t> bytes;
    std::vector<Segment> segments;
    std::map<std::string, std::vector<uint8_t>> sections; // by name, uncompressed
    std::vector<Elf64_Sym> symbols;
    // The raw string table that goes with symbols: st_name is a byte offset into it, and each name
    // ends at a zero byte.
    std::string symbolNames;
};

// One point where the line program said that the code at address starts belonging to this file and
// line.
struct LineRow
{
    uint64_t address;
    std::string file;
    int32_t line;
};

// Compares by subtraction because offset + size could wrap: with offset 8 and size 2^64-1 the sum
// would be 7 and would seem to fit. The first test keeps the subtraction from going below zero.
bool Within(const std::vector<uint8_t>& bytes, uint64_t offset, uint64_t size)
{
    return offset <= bytes.size() && size <= bytes.size() - offset;
}

// Copies rather than casting a pointer, since offsets taken from the file need not be aligned for
// T. On failure *value is left untouched.
template <typename T> bool ReadAt(const std::vector<uint8_t>& bytes, uint64_t offset, T* value)
{
    if (!Within(bytes, offset, sizeof(T)))
        return false;
    std::memcpy(value, bytes.data() + offset, sizeof(T));
    return true;
}

// Expands a compressed section, which starts with an Elf64_Chdr giving the method and the full
// size, followed by the zlib stream. Sizes above 1 GiB are refused before the buffer is allocated,
// and a stream that yields fewer bytes than announced counts as a failure.
bool Uncompress(const std::vector<uint8_t>& packed, std::vector<uint8_t>* out)
{
    Elf64_Chdr header;
    if (!ReadAt(packed, 0, &header) || header.ch_type != ELFCOMPRESS_ZLIB ||
        header.ch_size > (1u << 30))
        return false;
    out->resize(header.ch_size);
    uLongf size = static_cast<uLongf>(header.ch_size);
    return uncompress(out->data(), &size, packed.data() + sizeof(header),
                      packed.size() - sizeof(header)) == Z_OK &&
           size == header.ch_size;
}

// Reads the whole file into memory, then takes the segments, the named sections and the symbols
// from it. A file that cannot be opened leaves bytes empty, so the header read fails and the
// result is false. Broken program or section headers fail the load, while a single unreadable
// section is only left out.
bool LoadProgram(const char* path, Program* program)
{
    std::ifstream file(path, std::ios::binary);
    program->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const std::vector<uint8_t>& bytes = program->bytes;
    Elf64_Ehdr header;
    if (!ReadAt(bytes, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        return false;
    // The stride is the entry size given in the header, and the index is widened to 64 bits before
    // the multiplication. Only PT_LOAD entries are kept, so other kinds of entry do not use up a
    // section number.
    for (uint16_t i = 0; i < header.e_phnum; ++i)
    {
        Elf64_Phdr segment;
        if (!ReadAt(bytes, header.e_phoff + uint64_t{i} * header.e_phentsize, &segment))
            return false;
        // The larger of the two sizes is used so that addresses in the part without file bytes
        // still fall inside the segment.
        if (segment.p_type == PT_LOAD)
            program->segments.push_back(
                {segment.p_vaddr, std::max(segment.p_memsz, segment.p_filesz)});
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (uint16_t i = 0; i < header.e_shnum; ++i)
    {
        if (!ReadAt(bytes, header.e_shoff + uint64_t{i} * header.e_shentsize, &sections[i]))
            return false;
    }
    // The index names the section that holds all section names. A program with no section table
    // also ends here, as 0 >= 0.
    if (header.e_shstrndx >= sections.size())
        return false;
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    for (const Elf64_Shdr& section : sections)
    {
        // SHT_NOBITS sections occupy memory but have no bytes in the file, so there is nothing to
        // copy.
        if (section.sh_type == SHT_NOBITS || !Within(bytes, section.sh_offset, section.sh_size) ||
            section.sh_name >= names.sh_size)
            continue;
        const char* name =
            reinterpret_cast<const char*>(bytes.data() + names.sh_offset + section.sh_name);
        std::vector<uint8_t> contents(
            bytes.begin() + static_cast<ptrdiff_t>(section.sh_offset),
            bytes.begin() + static_cast<ptrdiff_t>(section.sh_offset + section.sh_size));
        // Done before the symbol and line data are looked at, so later code sees only plain bytes
        // and need not know that a section was packed. One that cannot be expanded is dropped as
        // if it were absent.
        if (section.sh_flags & SHF_COMPRESSED)
        {
            std::vector<uint8_t> plain;
            if (!Uncompress(contents, &plain))
                continue;
            contents.swap(plain);
        }
        // sh_link of a symbol table is the index of its string table. The names are taken straight
        // from the file bytes, and this has to happen before contents is moved into the map below.
        if (section.sh_type == SHT_SYMTAB && section.sh_link < sections.size())
        {
            const Elf64_Shdr& strings = sections[section.sh_link];
            if (!Within(bytes, strings.sh_offset, strings.sh_size))
                continue;
            program->symbolNames.assign(
                reinterpret_cast<const char*>(bytes.data() + strings.sh_offset), strings.sh_size);
            // A trailing piece shorter than one entry is ignored.
            for (uint64_t at = 0; at + sizeof(Elf64_Sym) <= contents.size();
                 at += sizeof(Elf64_Sym))
            {
                Elf64_Sym symbol;
                std::memcpy(&symbol, contents.data() + at, sizeof(symbol));
                program->symbols.push_back(symbol);
            }
        }
        program->sections[name] = std::move(contents);
    }
    return true;
}

// Section (from 1) and offset of an address; false outside every segment.
bool Locate(const Program& program, uint64_t address, uint32_t* section, uint32_t* offset)
{
    // The end of a segment is exclusive. With a second segment at 0x401000 of extent 0x500,
    // address 0x401136 gives section 2, offset 0x136, while 0x401500 is outside it.
    for (size_t i = 0; i < program.segments.size(); ++i)
    {
        const Segment& segment = program.segments[i];
        if (address >= segment.address && address < segment.address + segment.extent)
        {
            *section = static_cast<uint32_t>(i + 1);
            *offset = static_cast<uint32_t>(address - segment.address);
            return true;
        }
    }
    return false;
}

// Reads the parts of a line-number program, failing softly at the end of its data.
class Reader
{
public:
    // Keeps a reference to bytes, which must outlive the reader. Positions are absolute offsets
    // into bytes, not distances from start, so callers can compare Pos with a unit end; end is cut
    // to the size of the data.
    Reader(const std::vector<uint8_t>& bytes, uint64_t start, uint64_t end)
        : mBytes(bytes), mPos(start), mEnd(std::min<uint64_t>(end, bytes.size()))
    {
    }
    bool Ok() const { return mOk; }
    uint64_t Pos() const { return mPos; }
    // Takes any position without a check and does not clear an earlier failure. A target past the
    // end shows up at the next Fixed, which then fails.
    void Seek(uint64_t pos) { mPos = pos; }
    bool AtEnd() const { return mPos >= mEnd; }

    // Reads a little-endian number of up to 8 bytes: 34 12 gives 0x1234. On failure it returns 0
    // and moves to the end, so loops that test the position stop too.
    uint64_t Fixed(int32_t size)
    {
        // When a Seek went past the end the difference wraps to a huge number and passes the first
        // test; the second one catches that case.
        if (mEnd - mPos < static_cast<uint64_t>(size) || mPos > mEnd)
        {
            mOk = false;
            mPos = mEnd;
            return 0;
        }
        uint64_t value = 0;
        for (int32_t i = 0; i < size; ++i)
            value |= uint64_t{mBytes[mPos + i]} << (8 * i);
        mPos += size;
        return value;
    }
    // Reads a LEB128 number: seven bits per byte, lowest first, with the top bit set while more
    // follow. 80 01 gives 0 + (1 << 7) = 128.
    uint64_t Unsigned()
    {
        uint64_t value = 0;
        for (int32_t shift = 0; !AtEnd(); shift += 7)
        {
            const uint8_t byte = mBytes[mPos++];
            // Shifting by 64 or more is undefined, so the bits of overlong numbers are dropped,
            // yet their bytes are still consumed to keep the position right.
            if (shift < 64)
                value |= uint64_t{byte & 0x7Fu} << shift;
            if (!(byte & 0x80))
                return value;
        }
        mOk = false;
        return value;
    }
    // Like Unsigned, but bit 0x40 of the last byte is the sign.
    int64_t Signed()
    {
        int64_t value = 0;
        int32_t shift = 0;
        uint8_t byte = 0;
        do
        {
            if (AtEnd())
            {
                mOk = false;
                return value;
            }
            byte = mBytes[mPos++];
            if (shift < 64)
                value |= static_cast<int64_t>(uint64_t{byte & 0x7Fu} << shift);
            shift += 7;
        } while (byte & 0x80);
        // Fills the bits above those read with ones. The single byte 7E gives 0x7E with shift 7,
        // and OR with -128 makes it -2.
        if (shift < 64 && (byte & 0x40))
            value |= -(int64_t{1} << shift);
        return value;
    }
    // Reads up to a zero byte and steps over it. Data that ends without one marks the reader as
    // failed, though the text so far is still returned.
    std::string String()
    {
        std::string text;
        while (!AtEnd() && mBytes[mPos] != 0)
            text.push_back(static_cast<char>(mBytes[mPos++]));
        if (AtEnd())
            mOk = false;
        else
            ++mPos;
        return text;
    }
    void Skip(uint64_t count)
    {
        if (mEnd - mPos < count)
        {
            mOk = false;
            mPos = mEnd;
        }
        else
            mPos += count;
    }

private:
    // Set once by the constructor; the reader does not own the data.
    const std::vector<uint8_t>& mBytes;
    uint64_t mPos;
    uint64_t mEnd;
    // Stays false after the first failure, so callers can make several reads and test Ok once
    // afterwards.
    bool mOk = true;
};

// Looks up a zero-terminated string in a section. A missing section or an offset past its end
// gives an empty string, and a string that lacks its terminator stops at the end of the section.
std::string StringAt(const Program& program, const char* section, uint64_t offset)
{
    auto found = program.sections.find(section);
    if (found == program.sections.end() || offset >= found->second.size())
        return std::string();
    const char* start = reinterpret_cast<const char*>(found->second.data() + offset);
    return std::string(start, strnlen(start, found->second.size() - offset));
}

// One attribute of a directory or file entry of a version 5 header.
std::string ReadForm(const Program& program, Reader& reader, uint64_t form, bool wide,
                     uint64_t* number)
{
    *number = 0;
    // Text forms return their string and numeric forms set *number; the remaining forms are passed
    // over. Each case must consume exactly the bytes of its form, or all later entries would be
    // read from the wrong place.
    switch (form)
    {
        case 0x08: // string
            return reader.String();
        case 0x1f: // line_strp
            // The form holds an offset into a string section, 8 bytes in 64-bit units and 4
            // otherwise.
            return StringAt(program, ".debug_line_str", reader.Fixed(wide ? 8 : 4));
        case 0x0e: // strp
            return StringAt(program, ".debug_str", reader.Fixed(wide ? 8 : 4));
        case 0x0b: // data1
            *number = reader.Fixed(1);
            return std::string();
        case 0x05: // data2
            *number = reader.Fixed(2);
            return std::string();
        case 0x06: // data4
            *number = reader.Fixed(4);
            return std::string();
        case 0x07: // data8
            *number = reader.Fixed(8);
            return std::string();
        case 0x0f: // udata
            *number = reader.Unsigned();
            return std::string();
        case 0x1e: // data16
            reader.Skip(16);
            return std::string();
        case 0x09: // block
            // The length comes first, then that many bytes.
            reader.Skip(reader.Unsigned());
            return std::string();
        default:
            // The size of an unknown form cannot be told, so this deliberately asks for more than
            // there is. That fails the reader and makes ReadLineUnit give up the unit.
            reader.Skip(UINT64_MAX);
            return std::string();
    }
}

// "src" and "a.cpp" give "src/a.cpp"; an absolute name or an empty folder leaves the name as it
// is.
std::string Joined(const std::string& folder, const std::string& name)
{
    if (name.empty() || name[0] == '/' || folder.empty())
        return name;
    return folder + "/" + name;
}

// Reads the header of one unit, builds its file list, then runs its line program and appends the
// resulting rows. The reader must stand just after the unit's length field. Versions outside 2 to
// 5 and damaged headers add no rows; a program that breaks off keeps the rows it had already
// produced.
void ReadLineUnit(const Program& program, Reader& reader, uint64_t unitEnd,
                  std::vector<LineRow>& rows)
{
    const uint16_t version = static_cast<uint16_t>(reader.Fixed(2));
    if (version < 2 || version > 5)
        return;
    uint8_t addressSize = 8;
    if (version >= 5)
    {
        addressSize = static_cast<uint8_t>(reader.Fixed(1));
        reader.Fixed(1); // segment selector size
    }
    (void)addressSize;
    const uint64_t headerLength = reader.Fixed(4);
    // The length counts from the byte after its own field, so the position must be taken after
    // that read and before the next one.
    const uint64_t programStart = reader.Pos() + headerLength;
    const uint8_t minimumLength = static_cast<uint8_t>(reader.Fixed(1));
    if (version >= 4)
        reader.Fixed(1); // operations per instruction
    const bool defaultIsStatement = reader.Fixed(1) != 0;
    // Signed, so that a special opcode can also move back: the byte FB means -5.
    const int8_t lineBase = static_cast<int8_t>(reader.Fixed(1));
    const uint8_t lineRange = static_cast<uint8_t>(reader.Fixed(1));
    const uint8_t opcodeBase = static_cast<uint8_t>(reader.Fixed(1));
    // lineRange is a divisor below, and opcodeBase is the size of the count table, whose entry 0
    // stands for the extended opcodes.
    if (lineRange == 0 || opcodeBase == 0)
        return;
    // How many LEB128 arguments each standard opcode takes. It lets the loop below step over
    // opcodes it does not handle.
    std::vector<uint8_t> argumentCounts(opcodeBase, 0);
    for (uint8_t i = 1; i < opcodeBase; ++i)
        argumentCounts[i] = static_cast<uint8_t>(reader.Fixed(1));

    std::vector<std::string> folders;
    std::vector<std::string> files;
    if (version >= 5)
    {
        // Version 5 stores two tables of the same layout, folders first and then files. The order
        // matters, since file entries refer to folders by index.
        for (int32_t table = 0; table < 2 && reader.Ok(); ++table)
        {
            const uint8_t formatCount = static_cast<uint8_t>(reader.Fixed(1));
            // Pairs of what a value means and how it is encoded; every entry of the table then
            // holds one value for each pair, in this order.
            std::vector<std::pair<uint64_t, uint64_t>> format;
            for (uint8_t i = 0; i < formatCount; ++i)
            {
                const uint64_t kind = reader.Unsigned();
                format.push_back({kind, reader.Unsigned()});
            }
            const uint64_t count = reader.Unsigned();
            for (uint64_t entry = 0; entry < count && reader.Ok(); ++entry)
            {
                std::string path;
                uint64_t folder = 0;
                for (const auto& [kind, form] : format)
                {
                    uint64_t number = 0;
                    const std::string text = ReadForm(program, reader, form, false, &number);
                    // Kind 1 is the path and kind 2 the folder index. Other kinds have been read
                    // by now, to move past them, and are dropped.
                    if (kind == 1)
                        path = text;
                    else if (kind == 2)
                        folder = number;
                }
                if (table == 0)
                    folders.push_back(path);
                else
                    files.push_back(Joined(folder < folders.size() ? folders[folder] : "", path));
            }
        }
    }
    else
    {
        // Before version 5 the stored lists count from 1. An empty entry 0 makes the indexes
        // match, and a file in folder 0 keeps its bare name. Each list ends with an empty string.
        folders.push_back(std::string());
        for (std::string folder = reader.String(); !folder.empty() && reader.Ok();
             folder = reader.String())
            folders.push_back(folder);
        files.push_back(std::string());
        for (std::string name = reader.String(); !name.empty() && reader.Ok();
             name = reader.String())
        {
            const uint64_t folder = reader.Unsigned();
            // The file's time and size are not needed but must be consumed.
            reader.Unsigned();
            reader.Unsigned();
            files.push_back(Joined(folder < folders.size() ? folders[folder] : "", name));
        }
    }
    // A failure anywhere in the header could have left the file list incomplete, so nothing is run
    // with it.
    if (!reader.Ok())
        return;

    // Jumps by the stated header length instead of relying on where the tables ended, which passes
    // over any further header fields.
    reader.Seek(programStart);
    // These four are the state of the line machine. Opcodes change them, and a row is recorded
    // only when emit is called.
    uint64_t address = 0;
    uint64_t file = 1;
    int64_t line = 1;
    bool statement = defaultIsStatement;
    auto emit = [&]()
    {
        // Leaves out positions not marked as statements, file numbers outside the list, rows whose
        // address is still 0, and lines that do not fit LineRow.
        if (statement && file < files.size() && address != 0 && line > 0 && line <= INT32_MAX)
            rows.push_back({address, files[file], static_cast<int32_t>(line)});
    };
    auto reset = [&]()
    {
        address = 0;
        file = 1;
        line = 1;
        statement = defaultIsStatement;
    };
    while (reader.Pos() < unitEnd && reader.Ok())
    {
        const uint8_t opcode = static_cast<uint8_t>(reader.Fixed(1));
        // A special opcode moves address and line together and emits a row. With opcodeBase 13,
        // lineBase -5, lineRange 14 and opcode 75, adjusted is 62: the address grows by 62 / 14 =
        // 4 instructions and the line by -5 + 62 % 14 = 1. This test comes first because
        // opcodeBase decides how many of the low numbers are standard opcodes.
        if (opcode >= opcodeBase)
        {
            const uint8_t adjusted = opcode - opcodeBase;
            address += static_cast<uint64_t>(adjusted / lineRange) * minimumLength;
            line += lineBase + adjusted % lineRange;
            emit();
            continue;
        }
        switch (opcode)
        {
            case 0: // extended
            {
                const uint64_t length = reader.Unsigned();
                // The length covers the kind byte and its operands, so next is the following
                // opcode whatever the kind is; unknown kinds are passed over this way.
                const uint64_t next = reader.Pos() + length;
                if (length == 0)
                    break;
                const uint8_t kind = static_cast<uint8_t>(reader.Fixed(1));
                // The closing address lies just past the code, so it gets no row. The next
                // sequence starts again from the initial state.
                if (kind == 1) // end of sequence
                    reset();
                else if (kind == 2) // set address
                    address = reader.Fixed(static_cast<int32_t>(std::min<uint64_t>(length - 1, 8)));
                reader.Seek(next);
                break;
            }
            case 1: // copy
                emit();
                break;
            case 2: // advance pc
                address += reader.Unsigned() * minimumLength;
                break;
            case 3: // advance line
                line += reader.Signed();
                break;
            case 4: // set file
                file = reader.Unsigned();
                break;
            case 6: // negate statement
                statement = !statement;
                break;
            case 8: // constant add pc
                // Advances the address as special opcode 255 would, but leaves the line alone and
                // emits nothing. With opcodeBase 13 and lineRange 14 that is 242 / 14 = 17
                // instructions.
                address += static_cast<uint64_t>((255u - opcodeBase) / lineRange) * minimumLength;
                break;
            case 9: // fixed advance pc
                // Unlike the other advances, this operand is in bytes and is not multiplied by
                // minimumLength.
                address += reader.Fixed(2);
                break;
            default:
                // The index is in range because opcode is below opcodeBase here.
                for (uint8_t i = 0; i < argumentCounts[opcode]; ++i)
                    reader.Unsigned();
                break;
        }
    }
}

// Walks the units of the section one after another and collects their rows. Without the section
// the list is empty, and the map then holds only symbols.
std::vector<LineRow> ReadLineTable(const Program& program)
{
    std::vector<LineRow> rows;
    auto found = program.sections.find(".debug_line");
    if (found == program.sections.end())
        return rows;
    const std::vector<uint8_t>& data = found->second;
    uint64_t unit = 0;
    while (unit + 4 <= data.size())
    {
        Reader reader(data, unit, data.size());
        uint64_t length = reader.Fixed(4);
        if (length == 0xFFFFFFFF)
            return rows; // 64-bit units are not written by our compiler
        // The length does not count its own four bytes. If the unit would run past the section,
        // the start of the next one is unknown, so the walk ends with the rows found so far.
        const uint64_t unitEnd = reader.Pos() + length;
        if (unitEnd > data.size() || length == 0)
            return rows;
        // This reader ends at the unit's own end, so damaged data cannot run on into the next
        // unit. The walk continues from unitEnd however far the unit was read.
        Reader unitReader(data, reader.Pos(), unitEnd);
        ReadLineUnit(program, unitReader, unitEnd, rows);
        unit = unitEnd;
    }
    return rows;
}

} // namespace

// Builds the whole map in memory, functions first and then line numbers by file, and writes it in
// one go at the end. Returns 0 on success, 1 when the program cannot be read or the map cannot be
// written, and 2 for wrong arguments.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: write_map PROGRAM MAPFILE\n");
        return 2;
    }
    Program program;
    if (!LoadProgram(argv[1], &program))
    {
        std::fprintf(stderr, "write_map: %s is not a 64-bit program\n", argv[1]);
        return 1;
    }

    std::string out = std::string(" ") + argv[1] + "\n\n  Address         Publics by Value\n\n";
    std::vector<std::pair<uint64_t, std::string>> functions;
    for (const Elf64_Sym& symbol : program.symbols)
    {
        // Keeps only functions defined in this program; imported ones are listed as undefined.
        if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_value == 0 ||
            symbol.st_shndx == SHN_UNDEF || symbol.st_name >= program.symbolNames.size())
            continue;
        const std::string name = program.symbolNames.c_str() + symbol.st_name;
        // Spaces separate the columns of the map, so a name containing one would garble its line.
        if (name.empty() || name.find_first_of(" \t\r\n") != std::string::npos)
            continue;
        functions.push_back({symbol.st_value, name});
    }
    // Orders by address, then by name, so several names for one address come out in the same order
    // on every run.
    std::sort(functions.begin(), functions.end());
    // Holds only the fixed-width parts. Names and file paths are appended to out directly, so
    // their length is not limited by this buffer.
    char line[256];
    for (const auto& [address, name] : functions)
    {
        uint32_t section = 0;
        uint32_t offset = 0;
        if (!Locate(program, address, &section, &offset))
            continue;
        std::snprintf(line, sizeof(line), " %04X:%08X       ", section, offset);
        out += line + name;
        std::snprintf(line, sizeof(line), " %016llX f\n", static_cast<unsigned long long>(address));
        out += line;
    }

    // Rows by file, in address order, without rows that repeat the line before them.
    std::vector<LineRow> rows = ReadLineTable(program);
    // Stable, so rows with the same address stay in the order in which the line program gave them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LineRow& a, const LineRow& b) { return a.address < b.address; });
    std::map<std::string, std::vector<std::pair<uint64_t, int32_t>>> byFile;
    const LineRow* previous = nullptr;
    for (const LineRow& row : rows)
    {
        if (previous == nullptr || previous->file != row.file || previous->line != row.line)
            byFile[row.file].push_back({row.address, row.line});
        previous = &row;
    }
    for (const auto& [file, entries] : byFile)
    {
        std::vector<std::string> cells;
        for (const auto& [address, number] : entries)
        {
            uint32_t section = 0;
            uint32_t offset = 0;
            // A row holds six digits of line number.
            if (number > 999999 || !Locate(program, address, &section, &offset))
                continue;
            // With a section of at most four digits every cell is 20 characters wide, so the
            // columns line up although nothing else separates the cells.
            std::snprintf(line, sizeof(line), "%6d %04X:%08X", number, section, offset);
            cells.push_back(line);
        }
        // A file whose entries were all left out gets no heading.
        if (cells.empty())
            continue;
        // The reader takes whole rows of four; the last is filled with its last entry.
        while (cells.size() % 4 != 0)
            cells.push_back(cells.back());
        out += "\nLine numbers for (" + file + ") segment .text\n\n";
        for (size_t i = 0; i < cells.size(); i += 4)
            out += cells[i] + cells[i + 1] + cells[i + 2] + cells[i + 3] + "\n";
    }

    // The text goes to a second file beside the target and is renamed over it only when complete,
    // so a failed run leaves an existing map as it was.
    const std::string temporary = std::string(argv[2]) + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    // The order of the tests matters: fclose writes out what is still buffered and can fail as
    // well, so the rename comes only after it has succeeded.
    if (file == nullptr || std::fwrite(out.data(), 1, out.size(), file) != out.size() ||
        std::fclose(file) != 0 || std::rename(temporary.c_str(), argv[2]) != 0)
    {
        std::fprintf(stderr, "write_map: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
