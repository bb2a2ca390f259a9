/*
 * Fixed lists from which the demo generator draws its lookup rows and item details. Each list is a
 * function-local static, built on its first call and then shared by reference. The generator picks
 * entries uniformly, so a list's length, and any repeats within it, set how often each value
 * appears in a generated file.
 */
#include "DemoCatalog.h"

const QList<DemoKind> &DemoCatalog::kinds()
{
    // Each description is followed by its range in the item description, and the procedure code
    // becomes the item's procedure. A description that should get an intrinsic icon must contain
    // one of the icons' key words.
    static const QList<DemoKind> list = {
        { "Digital Caliper", "Dimensional", "0-150 mm", "CP-101" },
        { "Outside Micrometer", "Dimensional", "0-25 mm", "CP-102" },
        { "Dial Indicator", "Dimensional", "0-10 mm", "CP-103" },
        { "Height Gauge", "Dimensional", "0-300 mm", "CP-104" },
        { "Pressure Gauge", "Pressure", "0-100 psi", "CP-201" },
        { "Vacuum Gauge", "Pressure", "0-30 inHg", "CP-202" },
        { "Digital Multimeter", "Electrical", "0-1000 V", "CP-301" },
        { "Clamp Meter", "Electrical", "0-600 A", "CP-302" },
        { "Insulation Tester", "Electrical", "0-5 kV", "CP-303" },
        { "Thermocouple Probe", "Temperature", "-50-400 C", "CP-401" },
        { "Digital Thermometer", "Temperature", "-20-150 C", "CP-402" },
        { "Bench Scale", "Mass", "0-30 kg", "CP-501" },
        { "Analytical Balance", "Mass", "0-220 g", "CP-502" },
        { "Torque Wrench", "Torque", "5-60 Nm", "CP-601" },
        { "Flow Meter", "Flow", "0-50 L/min", "CP-701" },
        { "Hygrometer", "Humidity", "10-95 %RH", "CP-801" },
        { "Stopwatch", "Time and Frequency", "0-24 h", "CP-901" },
        { "Sound Level Meter", "Acoustics", "30-130 dB", "CP-902" },
    };
    return list;
}

const QList<DemoCompany> &DemoCatalog::manufacturers()
{
    // The key is the row's key in the company table and is inserted with INSERT OR IGNORE, so a
    // key that is already present, or repeated here, is skipped silently. Its first two letters,
    // upper-cased, start each item's model number, and its lower-cased form without spaces becomes
    // the e-mail domain. An empty state is stored as an empty string, not null.
    static const QList<DemoCompany> list = {
        { "Ardent", "Ardent Instruments Inc.", "Dayton", "OH", "USA" },
        { "Brightline", "Brightline Metrology", "Leeds", "", "United Kingdom" },
        { "Corvel", "Corvel Gauge Works", "Rochester", "NY", "USA" },
        { "Delmar", "Delmar Precision", "Stuttgart", "", "Germany" },
        { "Eastfield", "Eastfield Electronics", "Austin", "TX", "USA" },
        { "Fairmont", "Fairmont Scales Ltd.", "Toronto", "ON", "Canada" },
        { "Granton", "Granton Torque Tools", "Milwaukee", "WI", "USA" },
        { "Halvorsen", "Halvorsen Thermal", "Bergen", "", "Norway" },
        { "Irongate", "Irongate Test Systems", "Phoenix", "AZ", "USA" },
        { "Juniper", "Juniper Flow Controls", "Lyon", "", "France" },
        { "Kestrel", "Kestrel Acoustics", "Portland", "OR", "USA" },
        { "Lindqvist", "Lindqvist Mätteknik", "Malmö", "", "Sweden" },
    };
    return list;
}

const QList<DemoCompany> &DemoCatalog::agencies()
{
    // Agency keys are also copied into history rows cut to 20 characters, so a longer key would be
    // stored shortened there; the longest key here has 19.
    static const QList<DemoCompany> list = {
        { "Precision Cal Lab", "Precision Calibration Laboratory", "Cleveland", "OH", "USA" },
        { "Metro Standards", "Metro Standards Services", "Chicago", "IL", "USA" },
        { "TrueCal", "TrueCal Accredited Labs", "Houston", "TX", "USA" },
        { "NorthStar Metrology", "NorthStar Metrology Group", "Minneapolis", "MN", "USA" },
        { "Atlas Repair", "Atlas Instrument Repair", "Atlanta", "GA", "USA" },
    };
    return list;
}

const QStringList &DemoCatalog::people()
{
    // Each name becomes a custodian whose e-mail is the name lower-cased with spaces turned into
    // dots; names also fill the done-by column of history, cut to 20 characters.
    static const QStringList list = {
        "Alice Moreno",
        "Brian Walsh",
        "Carla Jensen",
        "David Okafor",
        "Elena Petrova",
        "Frank Lindholm",
        "Grace Tanaka",
        "Hector Ruiz",
        "Irene Novak",
        "James Whitaker",
        "Karen Osei",
        "Luis Fernandes",
        "Maria Costa",
        "Nathan Brooks",
        "Olivia Grant",
        "Pavel Horak",
        "Quinn Harper",
        "Rosa Delgado",
        "Samuel Reyes",
        "Tina Kowalski",
        "Umar Siddiqui",
        "Victor Almeida",
        "Wendy Chen",
        "Xavier Dubois",
        "Yara Haddad",
    };
    return list;
}

const QStringList &DemoCatalog::locations()
{
    // This list, like departments and categories, fills a one-column table named after itself, and
    // duplicate values are ignored.
    static const QStringList list = {
        "Building 1 Lab",
        "Building 1 Floor",
        "Building 2 Lab",
        "Building 2 Stores",
        "Quality Office",
        "Receiving",
        "Machine Shop",
        "Assembly Line A",
        "Assembly Line B",
        "Test Bay 1",
        "Test Bay 2",
        "Maintenance Crib",
        "Tool Crib",
        "Warehouse",
        "Field Service",
    };
    return list;
}

const QStringList &DemoCatalog::departments()
{
    static const QStringList list = { "Quality", "Production", "Engineering", "Maintenance",
        "Research", "Field Service", "Receiving", "Facilities" };
    return list;
}

const QStringList &DemoCatalog::categories()
{
    static const QStringList list = { "Hand Tools", "Test Equipment", "Gauges", "Standards",
        "Scales", "Sensors", "Fixtures", "Safety" };
    return list;
}

const QStringList &DemoCatalog::comments()
{
    // Only passing calibrations draw from this list; a failure always gets its own fixed text.
    static const QStringList list = {
        "Calibrated to procedure, all points within tolerance.",
        "Adjusted at two points, as-left data within tolerance.",
        "Cleaned and inspected, no adjustment needed.",
        "Replaced battery, verified all ranges.",
        "Minor wear noted on jaws, within limits.",
        "Out of tolerance as found at full scale; adjusted and verified.",
        "Certificate received from the contract agency.",
        "Zero drift corrected.",
    };
    return list;
}
