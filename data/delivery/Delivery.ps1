# Delivery.ps1: fetches the signed release catalogue of the Sorvel Editor and installs editor
# releases, for the Sorvel Editor Hub. Windows PowerShell 5.1 and the .NET classes that ship with it.
#
# powershell.exe -NoProfile -NonInteractive -ExecutionPolicy Bypass -File Delivery.ps1 -Request <request.json>
#
# -FixtureDirectory (a folder with "catalog.json" and "editor.zip" copied instead of downloaded),
# -StallMilliseconds (how long a download body may send nothing) and -HeaderMilliseconds (how
# long a request may wait for its response's headers) are for tests; the hub passes none of them.
#
# The request names the action ("catalog" or "install"), the version to install, the catalogue
# address, the installation folder, the publisher certificate and the progress, result and error
# files. Exit code 0: the result file is written and the progress file reads "Complete". Exit code
# 1: the error file holds the failure message. Text files are UTF-8 without a byte-order mark and
# without a final line break. Every path goes to .NET methods or to -LiteralPath, never to a
# parameter that expands wildcards.
param(
    [Parameter(Mandatory = $true)][string]$Request,
    [string]$FixtureDirectory = '',
    [int]$StallMilliseconds = 60000,
    [int]$HeaderMilliseconds = 1800000
)

$ErrorActionPreference = 'Stop'
Add-Type -AssemblyName System.Net.Http
Add-Type -AssemblyName System.IO.Compression
Add-Type -AssemblyName System.IO.Compression.FileSystem
[Net.ServicePointManager]::SecurityProtocol = [Net.ServicePointManager]::SecurityProtocol -bor [Net.SecurityProtocolType]::Tls12

$CatalogLimit = 262144
$ReadBufferSize = 131072
$MaxRequests = 6
# A request may wait this long for its response's headers (the HTTP client's time-out); its body,
# however long it takes, may send nothing for $StallMilliseconds.
$RequestTimeout = [TimeSpan]::FromMilliseconds($HeaderMilliseconds)
$MaxPackageBytes = 2147483648
$MaxEntries = 10000
$MaxExpandedBytes = 4294967296
$VersionRecordLimit = 4096
$RequiredFiles = @('Sorvel Editor.exe', 'sorvel-player.exe', 'sorvel-cli.exe', 'editor-version.json')
$Invariant = [Globalization.CultureInfo]::InvariantCulture
$IgnoreCase = [StringComparison]::OrdinalIgnoreCase
$Ordinal = [StringComparison]::Ordinal
# Reading refuses bytes that are not UTF-8; writing adds no byte-order mark.
$Utf8 = New-Object System.Text.UTF8Encoding($false, $true)

$RequestPath = [IO.Path]::GetFullPath($Request)
$JobFolder = [IO.Path]::GetDirectoryName($RequestPath)
$Job = [IO.File]::ReadAllText($RequestPath, $Utf8) | ConvertFrom-Json

function Write-Text([string]$Path, [string]$Text) {
    [IO.File]::WriteAllText($Path, $Text, $Utf8)
}

function Read-Json([string]$Path) {
    return [IO.File]::ReadAllText($Path, $Utf8) | ConvertFrom-Json
}

# Fills $Buffer from $Offset of the file on, as far as the file goes: the number of bytes read.
function Read-Into($File, [long]$Offset, [byte[]]$Buffer) {
    [void]$File.Seek($Offset, [IO.SeekOrigin]::Begin)
    $total = 0
    while ($total -lt $Buffer.Length) {
        $read = $File.Read($Buffer, $total, $Buffer.Length - $total)
        if ($read -le 0) { break }
        $total += $read
    }
    return $total
}

# The package's version record, read with the hub's own bound for it: never more than one byte
# past the limit is read.
function Read-VersionRecord([string]$Path) {
    $file = [IO.File]::OpenRead($Path)
    try {
        $bytes = New-Object byte[] ($VersionRecordLimit + 1)
        $count = Read-Into $file 0 $bytes
        if ($count -gt $VersionRecordLimit) {
            throw ($Path + ' exceeds the ' + $VersionRecordLimit + '-byte limit')
        }
    } finally {
        $file.Dispose()
    }
    # Read as ReadAllText reads: a byte-order mark dropped, bytes that are not UTF-8 refused.
    $reader = New-Object IO.StreamReader((New-Object IO.MemoryStream($bytes, 0, $count)), $Utf8)
    try {
        return $reader.ReadToEnd() | ConvertFrom-Json
    } finally {
        $reader.Dispose()
    }
}

function Test-Integer($Value) {
    return ($Value -is [int]) -or ($Value -is [long])
}

# A text equal to the other apart from letter case, compared character by character: -ieq would
# compare by the rules of a language, which ignore some characters and join others.
function Test-SameText($Value, [string]$Other) {
    return ($Value -is [string]) -and [string]::Equals($Value, $Other, $IgnoreCase)
}

# The message of a failure as the failing command or class gave it, without the wrapper that
# PowerShell puts around exceptions of .NET method calls and property reads or writes (reading the
# entries of a damaged archive, ZipArchive.get_Entries(), fails in the method).
function Get-FailureMessage($Failure) {
    $exception = $Failure.Exception
    while ((($exception -is [System.Management.Automation.MethodInvocationException]) -or
            ($exception -is [System.Management.Automation.GetValueInvocationException]) -or
            ($exception -is [System.Management.Automation.SetValueInvocationException]) -or
            ($exception -is [AggregateException])) -and ($null -ne $exception.InnerException)) {
        $exception = $exception.InnerException
    }
    return $exception.Message
}

function Test-SafeAddress($Address) {
    return ($null -ne $Address) -and $Address.IsAbsoluteUri -and ($Address.Scheme -eq 'https') -and
        [string]::IsNullOrEmpty($Address.UserInfo)
}

# "0", "0.2", "5", "12.3": megabytes rounded to one decimal, halves to even, with a dot.
function Format-Megabytes([long]$Bytes) {
    $megabytes = [Math]::Round([double]$Bytes / 1048576, 1, [MidpointRounding]::ToEven)
    return $megabytes.ToString('0.#', $Invariant)
}

# Waits for one read of the body: its byte count. A read that brings nothing within the stall
# bound fails the download. The read left waiting ends when the caller disposes the body.
function Read-Body($Body, [byte[]]$Buffer) {
    $read = $Body.ReadAsync($Buffer, 0, $Buffer.Length)
    if (-not $read.Wait($StallMilliseconds)) { throw 'Download stalled.' }
    return $read.GetAwaiter().GetResult()
}

# Streams the body of a response into the target file, reporting progress after every read.
function Copy-Body($Response, [string]$Target, [long]$Limit) {
    $body = $Response.Content.ReadAsStreamAsync().GetAwaiter().GetResult()
    try {
        $file = [IO.File]::Open($Target, [IO.FileMode]::Create, [IO.FileAccess]::Write, [IO.FileShare]::None)
        try {
            $buffer = New-Object byte[] $ReadBufferSize
            $total = [long]0
            while (($read = Read-Body $body $buffer) -gt 0) {
                $total += $read
                if ($total -gt $Limit) { throw 'Download exceeds its size limit.' }
                $file.Write($buffer, 0, $read)
                Write-Text $Job.progress ('Downloaded ' + (Format-Megabytes $total) + ' MB')
            }
        } finally {
            $file.Dispose()
        }
    } finally {
        $body.Dispose()
    }
}

# Downloads an HTTPS address into the target file, following at most five redirects by hand
# (each to HTTPS only) and refusing a body larger than the limit.
function Save-Download([string]$Address, [string]$Target, [long]$Limit) {
    $uri = $null
    if (-not [Uri]::TryCreate($Address, [UriKind]::Absolute, [ref]$uri) -or -not (Test-SafeAddress $uri)) {
        throw 'Downloads require HTTPS without embedded credentials.'
    }
    $handler = New-Object System.Net.Http.HttpClientHandler
    $handler.AllowAutoRedirect = $false
    $client = New-Object System.Net.Http.HttpClient($handler)
    try {
        $client.Timeout = $RequestTimeout
        for ($attempt = 0; $attempt -lt $MaxRequests; $attempt++) {
            $response = $client.GetAsync($uri, [System.Net.Http.HttpCompletionOption]::ResponseHeadersRead).GetAwaiter().GetResult()
            try {
                $status = [int]$response.StatusCode
                if (($status -ge 300) -and ($status -le 399)) {
                    $next = $null
                    $location = $response.Headers.Location
                    if (($null -eq $location) -or -not [Uri]::TryCreate($uri, $location, [ref]$next) -or
                        -not (Test-SafeAddress $next)) {
                        throw 'Unsafe download redirect.'
                    }
                    $uri = $next
                    continue
                }
                [void]$response.EnsureSuccessStatusCode()
                $announced = $response.Content.Headers.ContentLength
                if (($null -ne $announced) -and ($announced -gt $Limit)) {
                    throw 'Download exceeds its size limit.'
                }
                Copy-Body $response $Target $Limit
                return
            } finally {
                $response.Dispose()
            }
        }
        throw 'Too many download redirects.'
    } finally {
        $client.Dispose()
    }
}

# Copies the named file of the fixture folder, or downloads the address, into the target file.
function Get-Download([string]$FixtureName, [string]$Address, [string]$Target, [long]$Limit) {
    if ($FixtureDirectory -ne '') {
        [IO.File]::Copy([IO.Path]::Combine($FixtureDirectory, $FixtureName), $Target, $true)
    } else {
        Save-Download $Address $Target $Limit
    }
}

# The verified catalogue of a signed envelope file: the payload's text (Text) and the catalogue
# read from it (Catalog).
function Read-Catalog([string]$Path) {
    if ((New-Object IO.FileInfo($Path)).Length -gt $CatalogLimit) { throw 'Catalog exceeds size limit.' }
    $envelope = Read-Json $Path
    $payload = [Convert]::FromBase64String([string]$envelope.Payload)
    $signature = [Convert]::FromBase64String([string]$envelope.Signature)
    $certificate = New-Object System.Security.Cryptography.X509Certificates.X509Certificate2([string]$Job.certificate)
    $key = [System.Security.Cryptography.X509Certificates.RSACertificateExtensions]::GetRSAPublicKey($certificate)
    $valid = $key.VerifyData($payload, $signature, [System.Security.Cryptography.HashAlgorithmName]::SHA256,
        [System.Security.Cryptography.RSASignaturePadding]::Pkcs1)
    if (-not $valid) { throw 'Catalog signature is invalid.' }
    $text = $Utf8.GetString($payload)
    $catalog = $text | ConvertFrom-Json
    if (-not (Test-Integer $catalog.schema) -or ($catalog.schema -ne 1) -or
        -not (Test-SameText $catalog.product 'SorvelEditor')) {
        throw 'Unsupported release catalog.'
    }
    return @{ Text = $text; Catalog = $catalog }
}

function Get-FileSha256([string]$Path) {
    $sha = [Security.Cryptography.SHA256]::Create()
    $stream = [IO.File]::OpenRead($Path)
    try {
        return [BitConverter]::ToString($sha.ComputeHash($stream)).Replace('-', '')
    } finally {
        $stream.Dispose()
        $sha.Dispose()
    }
}

# Names are tested character by character (Ordinal): the culture's comparison would ignore
# characters such as a soft hyphen.
function Test-SafeEntry($Entry, [string]$Name) {
    if ($Name.StartsWith('/', $Ordinal) -or $Name.Contains(':')) { return $false }
    foreach ($segment in $Name.Split('/')) {
        if ($segment.Equals('.') -or $segment.Equals('..') -or $segment.EndsWith('.', $Ordinal) -or
            $segment.EndsWith(' ', $Ordinal)) {
            return $false
        }
    }
    $kind = ([int]$Entry.ExternalAttributes -shr 16) -band 0xF000
    return $kind -ne 0xA000
}

# Refuses a link or other reparse point standing at a folder of the staging folder's (or at the
# staging folder itself), judged from its own attributes without following it: what is written
# through it would land outside the staging folder. Anything but a folder is refused as well.
function Assert-RealFolder([string]$Folder) {
    $attributes = (New-Object IO.DirectoryInfo($Folder)).Attributes
    if (([int]$attributes -eq -1) -or (($attributes -band [IO.FileAttributes]::ReparsePoint) -ne 0) -or
        (($attributes -band [IO.FileAttributes]::Directory) -eq 0)) {
        throw 'Archive escapes installation folder.'
    }
}

# The folder at the `/`-separated relative path below the staging folder, each folder on the way
# and the staging folder checked by Assert-RealFolder; with -Make, each one is made first where
# it is missing.
function Enter-Folder([string]$Stage, [string]$Relative, [switch]$Make) {
    $folder = $Stage
    Assert-RealFolder $folder
    foreach ($segment in $Relative.Split([char[]]@('/'), [StringSplitOptions]::RemoveEmptyEntries)) {
        $folder = [IO.Path]::Combine($folder, $segment)
        if ($Make) { [void][IO.Directory]::CreateDirectory($folder) }
        Assert-RealFolder $folder
    }
    return $folder
}

# A new file for an entry, never over an existing one: outside Windows with the entry's Unix
# permission bits (those of owner, group and others, less the process's umask), as .NET's own
# extraction gives them.
function New-EntryFile($Entry, [string]$Path) {
    $mode = ([int]$Entry.ExternalAttributes -shr 16) -band 0x1FF
    if (($PSVersionTable.PSEdition -eq 'Core') -and -not $IsWindows -and ($mode -ne 0)) {
        $options = New-Object IO.FileStreamOptions
        $options.Mode = [IO.FileMode]::CreateNew
        $options.Access = [IO.FileAccess]::Write
        $options.Share = [IO.FileShare]::None
        $options.UnixCreateMode = $mode
        return New-Object IO.FileStream($Path, $options)
    }
    return [IO.File]::Open($Path, [IO.FileMode]::CreateNew, [IO.FileAccess]::Write, [IO.FileShare]::None)
}

# Copies an entry's data into a new file, never more bytes than the entry declares: data longer
# or shorter than the declared size fails as a damaged entry, named by its relative path.
function Copy-Entry($Entry, [string]$Destination, [string]$Relative) {
    $file = New-EntryFile $Entry $Destination
    try {
        $data = $Entry.Open()
        try {
            $buffer = New-Object byte[] $ReadBufferSize
            $left = [long]$Entry.Length
            # One byte more than is left is asked for, so that data beyond the declared size shows.
            while (($read = $data.Read($buffer, 0, [int][Math]::Min([long]$buffer.Length, $left + 1))) -gt 0) {
                if ($read -gt $left) { throw ('Archive entry is damaged: ' + $Relative) }
                $file.Write($buffer, 0, $read)
                $left -= $read
            }
            if ($left -ne 0) { throw ('Archive entry is damaged: ' + $Relative) }
        } finally {
            $data.Dispose()
        }
    } finally {
        $file.Dispose()
    }
}

# The fields that an end record and a ZIP64 end record share, by their index in a record's fields
# (Read-Fields), and where each lies in either record: its offset and its width in bytes. A field
# of the end record holding all ones is the mark that sends a reader to the ZIP64 record for it.
$Field = @{ Disk = 0; DirectoryDisk = 1; DiskEntries = 2; Entries = 3; Size = 4; Offset = 5 }
$EndPlaces = @(@(4, 2), @(6, 2), @(8, 2), @(10, 2), @(12, 4), @(16, 4))
$Zip64Places = @(@(16, 4), @(20, 4), @(24, 8), @(32, 8), @(40, 8), @(48, 8))
$EndMarks = @([decimal]0xFFFF, [decimal]0xFFFF, [decimal]0xFFFF, [decimal]0xFFFF,
    [decimal][uint32]::MaxValue, [decimal][uint32]::MaxValue)

# The little-endian number of $Width bytes (2, 4 or 8) at $At of $Bytes.
function Read-Number([byte[]]$Bytes, [long]$At, [int]$Width) {
    if ($Width -eq 2) { return [decimal][BitConverter]::ToUInt16($Bytes, $At) }
    if ($Width -eq 4) { return [decimal][BitConverter]::ToUInt32($Bytes, $At) }
    return [decimal][BitConverter]::ToUInt64($Bytes, $At)
}

# The six shared fields of the record at $At of $Bytes, placed as $Places tells.
function Read-Fields([byte[]]$Bytes, [long]$At, $Places) {
    $fields = New-Object 'decimal[]' 6
    for ($k = 0; $k -lt 6; $k++) { $fields[$k] = Read-Number $Bytes ($At + $Places[$k][0]) $Places[$k][1] }
    return , $fields
}

function Test-AnyMark($End) {
    for ($k = 0; $k -lt 6; $k++) { if ($End[$k] -eq $EndMarks[$k]) { return $true } }
    return $false
}

# Whether a directory of $Size bytes at $Offset ends at or before $Next.
function Test-EndsBy([decimal]$Offset, [decimal]$Size, [decimal]$Next) {
    return ($Offset -le $Next) -and ($Size -le $Next - $Offset)
}

# A number of the package's tail at the file's $Offset. $Archive holds the file, its Size, its last
# bytes (Tail: libzip's buffer, which holds every end record that either library may take and the
# ZIP64 locator before the earliest), the offset where they start (TailStart), and the first offset
# where .NET takes an end record (FirstForDotNet: the last 65,557 bytes, the tail window) and where
# libzip does (FirstForLibzip: its buffer's after the room for a locator, or the file's start).
function Get-TailNumber($Archive, [decimal]$Offset, [int]$Width) {
    return Read-Number $Archive.Tail ([long]($Offset - $Archive.TailStart)) $Width
}

function Get-EndFields($Archive, [decimal]$At) {
    return , (Read-Fields $Archive.Tail ([long]($At - $Archive.TailStart)) $EndPlaces)
}

# $Count bytes at $Offset of the file, which holds them.
function Read-Bytes($Archive, [decimal]$Offset, [int]$Count) {
    $bytes = New-Object byte[] $Count
    [void](Read-Into $Archive.File ([long]$Offset) $bytes)
    return , $bytes
}

# The last end-record signature before $Before and at or after $First; -1 when there is none.
function Find-EndSignature($Archive, [decimal]$Before, [decimal]$First) {
    if (($Archive.Size -lt 22) -or ($Before -le $First)) { return -1 }
    $firstInTail = [int]($First - $Archive.TailStart)
    $at = [int]([Math]::Min($Before - 1, $Archive.Size - 22) - $Archive.TailStart)
    while ($at -ge $firstInTail) {
        $at = [Array]::LastIndexOf($Archive.Tail, [byte]0x50, $at)
        if ($at -lt $firstInTail) { break }
        if ([BitConverter]::ToUInt32($Archive.Tail, $at) -eq 0x06054b50) { return $Archive.TailStart + $at }
        $at--
    }
    return -1
}

# The ZIP64 end record of the end record at $EndAt: Locator 'absent' (no locator 20 bytes before
# it), 'broken' (the record it points at does not end before it or lacks its signature) or 'found',
# with the record's offset (At), its locator's (LocatorAt) and its Fields.
function Get-Zip64End($Archive, [decimal]$EndAt) {
    if (($EndAt -lt 20) -or ((Get-TailNumber $Archive ($EndAt - 20) 4) -ne 0x07064b50)) {
        return @{ Locator = 'absent' }
    }
    $locator = $EndAt - 20
    $recordAt = Get-TailNumber $Archive ($locator + 8) 8
    if (-not (Test-EndsBy $recordAt 56 $locator)) { return @{ Locator = 'broken' } }
    $record = Read-Bytes $Archive $recordAt 56
    if ([BitConverter]::ToUInt32($record, 0) -ne 0x06064b50) { return @{ Locator = 'broken' } }
    return @{ Locator = 'found'; At = $recordAt; LocatorAt = $locator; Fields = (Read-Fields $record 0 $Zip64Places) }
}

function Test-CommentFits($Archive, [decimal]$EndAt) {
    return $EndAt + 22 + (Get-TailNumber $Archive ($EndAt + 20) 2) -le $Archive.Size
}

# Whether the end record's values and the ZIP64 record's (when there is one) declare one directory
# on disk 0 that ends before the record after it.
function Test-Consistent($Archive, [decimal]$EndAt, $End, $Zip64) {
    if (-not (Test-CommentFits $Archive $EndAt)) { return $false }
    $taken = $End
    $next = $EndAt
    if ($null -ne $Zip64) {
        $taken = $Zip64.Fields
        $next = $Zip64.At
        # Neither library reads the end record's directory size when there is a ZIP64 record.
        for ($k = 0; $k -lt 6; $k++) {
            if (($k -ne $Field.Size) -and ($End[$k] -ne $EndMarks[$k]) -and ($End[$k] -ne $taken[$k])) {
                return $false
            }
        }
    }
    return ($End[$Field.Disk] -eq $End[$Field.DirectoryDisk]) -and
        ($End[$Field.DiskEntries] -eq $End[$Field.Entries]) -and
        ($taken[$Field.Disk] -eq 0) -and ($taken[$Field.DirectoryDisk] -eq 0) -and
        ($taken[$Field.DiskEntries] -eq $taken[$Field.Entries]) -and
        (Test-EndsBy $taken[$Field.Offset] $taken[$Field.Size] $next)
}

# The fields of the directory that libzip would read for the end record at $At other than the last
# one (its checks of the record and of the ZIP64 record a locator before it points at); $null when
# libzip refuses it.
function Get-DirectoryLibzipTakes($Archive, [decimal]$At) {
    if (-not (Test-CommentFits $Archive $At)) { return $null }
    $zip64 = Get-Zip64End $Archive $At
    if ($zip64.Locator -eq 'broken') { return $null }
    if ($zip64.Locator -eq 'absent') {
        # Without a ZIP64 record libzip's checks are the count's own.
        $end = Get-EndFields $Archive $At
        if (-not (Test-Consistent $Archive $At $end $null)) { return $null }
        return , $end
    }
    # libzip reads the locator's disk field as two numbers of 16 bits, 0xFFFF standing for the
    # ZIP64 record's disk numbers.
    $record = $zip64.Fields
    foreach ($k in $Field.Disk, $Field.DirectoryDisk) {
        $disk = Get-TailNumber $Archive ($zip64.LocatorAt + 4 + 2 * $k) 2
        if ($disk -eq 0xFFFF) { $disk = $record[$k] }
        if ($disk -ne 0) { return $null }
    }
    if (($record[$Field.DiskEntries] -ne $record[$Field.Entries]) -or
        ($record[$Field.Entries] * 46 -gt $record[$Field.Size]) -or
        -not (Test-EndsBy $record[$Field.Offset] $record[$Field.Size] $At)) {
        return $null
    }
    return , $record
}

# Whether a central directory record's signature stands at $Offset.
function Test-RecordAt($Archive, [decimal]$Offset) {
    if ($Offset + 4 -gt $Archive.Size) { return $false }
    if ($Offset -ge $Archive.TailStart) { return (Get-TailNumber $Archive $Offset 4) -eq 0x02014b50 }
    return [BitConverter]::ToUInt32((Read-Bytes $Archive $Offset 4), 0) -eq 0x02014b50
}

# Whether an end record before the last one is one that libzip could take instead: one it reads
# whose directory is empty or starts with a directory record. Most signatures in entry data fail
# on their own bytes.
function Test-AnotherEndToTake($Archive, [decimal]$Last) {
    $libzipFirst = $Archive.FirstForLibzip
    for ($at = Find-EndSignature $Archive $Last $libzipFirst; $at -ge 0; $at = Find-EndSignature $Archive $at $libzipFirst) {
        $directory = Get-DirectoryLibzipTakes $Archive $at
        if ($null -eq $directory) { continue }
        if ((($directory[$Field.Entries] -eq 0) -and ($directory[$Field.Size] -eq 0)) -or
            (Test-RecordAt $Archive $directory[$Field.Offset])) {
            return $true
        }
    }
    return $false
}

# The central directory records met from $Offset on, at most $Most, record after record by the
# lengths in their headers, until a record lacks its signature or the file ends: their number
# (Records), where the last one ends (End) and whether one names a disk other than 0
# (OnAnotherDisk). $Walk holds the file, a buffer, and the offset (Start) and number (Filled) of
# the bytes last read into it.
function Measure-DirectoryRecords($Walk, [decimal]$Offset, [long]$Most) {
    $count = [long]0
    $onAnotherDisk = $false
    $at = $Offset
    $size = $Walk.File.Length
    $buffer = $Walk.Buffer
    while (($count -lt $Most) -and ($at + 46 -le $size)) {
        if (($at -lt $Walk.Start) -or ($at + 46 -gt $Walk.Start + $Walk.Filled)) {
            $Walk.Start = [long]$at
            $Walk.Filled = Read-Into $Walk.File ([long]$at) $buffer
            if ($Walk.Filled -lt 46) { break }
        }
        $k = [int]($at - $Walk.Start)
        if ([BitConverter]::ToUInt32($buffer, $k) -ne 0x02014b50) { break }
        $count++
        $onAnotherDisk = $onAnotherDisk -or ([BitConverter]::ToUInt16($buffer, $k + 34) -ne 0)
        $at += 46 + [long][BitConverter]::ToUInt16($buffer, $k + 28) +
            [BitConverter]::ToUInt16($buffer, $k + 30) + [BitConverter]::ToUInt16($buffer, $k + 32)
    }
    return @{ Records = $count; End = $at; OnAnotherDisk = $onAnotherDisk }
}

# The reading of the package that the native program's entry count takes, in the same steps:
# 'readable', 'too many' or 'damaged'. A: the end record is the last signature in the tail window
# (the last 65,557 bytes); a ZIP64 locator 20 bytes before it must point at a ZIP64 record before
# it, with its signature, and name disk 0; a mark without a ZIP64 record is damaged. B: the taken
# count (the ZIP64 record's, else the end record's), or a count of the end record that is not a
# mark, above the limit is too many. C: the comment within the file; the end record's fields that
# are not marks (but its directory size) equal to the ZIP64 record's; its disks equal and its
# counts equal; the taken disks 0 and counts equal; the directory ending before the record after
# it; and no other end record where libzip looks that it could take instead. D: the records
# walked from the directory's offset (at most the limit and one) are too many past the limit,
# else exactly the taken count, ending exactly at the directory's end, each on disk 0.
function Get-ArchiveReading($Archive, $Walk) {
    $endAt = Find-EndSignature $Archive $Archive.Size $Archive.FirstForDotNet
    if ($endAt -lt 0) { return 'damaged' }
    $end = Get-EndFields $Archive $endAt
    $lookup = Get-Zip64End $Archive $endAt
    if (($lookup.Locator -eq 'broken') -or
        (($lookup.Locator -eq 'found') -and ((Get-TailNumber $Archive ($lookup.LocatorAt + 4) 4) -ne 0))) {
        return 'damaged'
    }
    $zip64 = $null
    $taken = $end
    if ($lookup.Locator -eq 'found') {
        $zip64 = $lookup
        $taken = $lookup.Fields
    }
    if (($null -eq $zip64) -and (Test-AnyMark $end)) { return 'damaged' }

    if ($taken[$Field.Entries] -gt $MaxEntries) { return 'too many' }
    foreach ($k in $Field.DiskEntries, $Field.Entries) {
        if (($end[$k] -ne $EndMarks[$k]) -and ($end[$k] -gt $MaxEntries)) { return 'too many' }
    }

    if (-not (Test-Consistent $Archive $endAt $end $zip64) -or (Test-AnotherEndToTake $Archive $endAt)) {
        return 'damaged'
    }

    $walked = Measure-DirectoryRecords $Walk $taken[$Field.Offset] ($MaxEntries + 1)
    if ($walked.Records -gt $MaxEntries) { return 'too many' }
    if (($walked.Records -ne $taken[$Field.Entries]) -or
        ($walked.End -ne $taken[$Field.Offset] + $taken[$Field.Size]) -or $walked.OnAnotherDisk) {
        return 'damaged'
    }
    return 'readable'
}

# Refuses a package before .NET reads its central directory, which takes memory for every record
# it holds, unless its end records and directory give one reading that .NET and the native
# program's libzip both take (Get-ArchiveReading) of at most $MaxEntries entries.
function Assert-EntryCount([string]$Package) {
    $file = [IO.File]::Open($Package, [IO.FileMode]::Open, [IO.FileAccess]::Read, [IO.FileShare]::Read)
    try {
        $size = $file.Length
        # libzip's buffer: a locator, an end record and a comment one byte longer than the longest.
        $tail = New-Object byte[] ([int][Math]::Min([long]$size, [long](20 + 22 + 65536)))
        [void](Read-Into $file ($size - $tail.Length) $tail)
        $firstForLibzip = 0
        if ($size -ge 20 + 22 + 65536) { $firstForLibzip = $size - 22 - 65536 }
        $archive = @{ File = $file; Size = [decimal]$size; Tail = $tail; TailStart = [decimal]($size - $tail.Length);
            FirstForDotNet = [decimal][Math]::Max(0, $size - 22 - 65535); FirstForLibzip = [decimal]$firstForLibzip }
        $walk = @{ File = $file; Buffer = (New-Object byte[] 65536); Start = [long]0; Filled = 0 }
        $reading = Get-ArchiveReading $archive $walk
        if ($reading -eq 'too many') { throw 'Too many archive entries.' }
        if ($reading -eq 'damaged') { throw 'Archive is damaged.' }
    } finally {
        $file.Dispose()
    }
}

# Unpacks the package into the staging folder, refusing unsafe names, links, repeated names and
# oversized content, and never writing over an existing file.
function Expand-Package([string]$Package, [string]$Stage) {
    Assert-EntryCount $Package
    $stagePrefix = $Stage.TrimEnd([char[]]@('\', '/')) + [IO.Path]::DirectorySeparatorChar
    $archive = [IO.Compression.ZipFile]::OpenRead($Package)
    try {
        # Read through the method: PowerShell turns a failure inside a property's getter into
        # nothing, which would hide the reader's own message.
        $entries = $archive.get_Entries()
        if ($entries.Count -gt $MaxEntries) { throw 'Too many archive entries.' }
        # A name repeated in another case: ordinal ignore-case, each character through its simple
        # upper-case mapping (dotless i and long s kept as they are), nothing folded beyond that.
        $names = New-Object 'System.Collections.Generic.HashSet[string]' ([StringComparer]::OrdinalIgnoreCase)
        $expanded = [decimal]0
        foreach ($entry in $entries) {
            $name = $entry.FullName.Replace('\', '/')
            if (-not (Test-SafeEntry $entry $name) -or -not $names.Add($name)) { throw 'Unsafe archive entry.' }
            $expanded += $entry.Length
            if ($expanded -gt $MaxExpandedBytes) { throw 'Expanded package exceeds size limit.' }
            $destination = [IO.Path]::GetFullPath([IO.Path]::Combine($Stage, $name))
            if (-not $destination.StartsWith($stagePrefix, $IgnoreCase)) { throw 'Archive escapes installation folder.' }
            # The name below the staging folder, without empty segments, as messages give it.
            $relative = $destination.Substring($stagePrefix.Length).Replace('\', '/')
            if ($name.EndsWith('/', $Ordinal)) {
                [void](Enter-Folder $Stage $relative -Make)
            } else {
                $slash = $relative.LastIndexOf('/')
                $parent = $relative.Substring(0, [Math]::Max($slash, 0))
                $folder = Enter-Folder $Stage $parent -Make
                Copy-Entry $entry ([IO.Path]::Combine($folder, $relative.Substring($slash + 1))) $relative
                # Looked at again once the file is written: a folder on the way that became a link
                # meanwhile fails the install, whatever went through it.
                [void](Enter-Folder $Stage $parent)
            }
        }
    } finally {
        $archive.Dispose()
    }
}

# Removes the entry at the path, looked at by its own attributes without following it: a file or
# a link or other reparse point as itself, a folder with everything in it, each entry looked at
# in the same way. Folders are walked without recursion, whatever the depth of the tree, and
# each is removed after what it held. The first failure ends the removal.
function Remove-Tree([string]$Path) {
    $folders = New-Object 'System.Collections.Generic.List[string]'
    $pending = New-Object 'System.Collections.Generic.Stack[string]'
    $pending.Push($Path)
    while ($pending.Count -gt 0) {
        $path = $pending.Pop()
        $entry = New-Object IO.DirectoryInfo($path)
        $attributes = $entry.Attributes
        if ([int]$attributes -eq -1) { continue }
        if (($attributes -band [IO.FileAttributes]::Directory) -eq 0) {
            [IO.File]::Delete($path)
        } elseif (($attributes -band [IO.FileAttributes]::ReparsePoint) -ne 0) {
            $entry.Delete()
        } else {
            $folders.Add($path)
            foreach ($inner in [IO.Directory]::EnumerateFileSystemEntries($path)) { $pending.Push($inner) }
        }
    }
    for ($i = $folders.Count - 1; $i -ge 0; $i--) { [IO.Directory]::Delete($folders[$i]) }
}

# A new staging folder's path in the folder: ".install-" and a new GUID as 32 hexadecimal digits.
function New-StagePath([string]$Folder) {
    [IO.Path]::Combine($Folder, '.install-' + [Guid]::NewGuid().ToString('N'))
}

# Removes the staging folder with what was unpacked into it; a failure to remove it changes
# nothing about the failure being reported. What stands at its name is first renamed to a new
# name of its own (a rename moves a link as itself, never what it leads to), so that what is
# looked at and removed is what was renamed, unless something is swapped in under the new name.
function Remove-Stage([string]$Stage) {
    try {
        $removed = New-StagePath ([IO.Path]::GetDirectoryName($Stage))
        [IO.Directory]::Move($Stage, $removed)
        Remove-Tree $removed
    } catch {
    }
}

function Install-Release($Catalog, [string]$Version) {
    if ($Version -cnotmatch '^[0-9]+\.[0-9]+\.[0-9]+(-[A-Za-z0-9]+([.-][A-Za-z0-9]+)*)?\z') {
        throw 'Invalid version.'
    }
    $found = @($Catalog.releases | Where-Object { Test-SameText $_.version $Version })
    if ($found.Count -ne 1) { throw 'Version is missing or duplicated in the signed catalog.' }
    $release = $found[0]
    if (-not (Test-Integer $release.project_format) -or ($release.project_format -ne 1) -or
        -not (Test-Integer $release.bytes) -or ($release.bytes -lt 1) -or ($release.bytes -gt $MaxPackageBytes) -or
        -not ($release.sha256 -is [string]) -or ($release.sha256 -cnotmatch '^[0-9A-Fa-f]{64}\z')) {
        throw 'Invalid editor package description.'
    }

    $base = [IO.Path]::GetFullPath([string]$Job.install_root)
    $target = [IO.Path]::GetFullPath([IO.Path]::Combine($base, $Version))
    $basePrefix = $base.TrimEnd([char[]]@('\', '/')) + [IO.Path]::DirectorySeparatorChar
    if (-not $target.StartsWith($basePrefix, $IgnoreCase) -or [IO.Directory]::Exists($target) -or
        [IO.File]::Exists($target)) {
        throw 'Version is already installed or destination is invalid.'
    }

    $package = [IO.Path]::Combine($JobFolder, 'editor.zip')
    Get-Download 'editor.zip' ([string]$release.url) $package ([long]$release.bytes)
    if (((New-Object IO.FileInfo($package)).Length -ne $release.bytes) -or
        -not [string]::Equals((Get-FileSha256 $package), $release.sha256, $IgnoreCase)) {
        throw 'Package checksum or length does not match the signed catalog.'
    }

    $stage = New-StagePath $base
    [void][IO.Directory]::CreateDirectory($stage)
    $moved = $false
    try {
        Expand-Package $package $stage
        foreach ($required in $RequiredFiles) {
            if (-not [IO.File]::Exists([IO.Path]::Combine($stage, $required))) {
                throw ('Package is missing ' + $required)
            }
        }
        $metadata = Read-VersionRecord ([IO.Path]::Combine($stage, 'editor-version.json'))
        if (-not (Test-Integer $metadata.schema) -or ($metadata.schema -ne 1) -or
            -not (Test-SameText $metadata.version $Version) -or
            -not (Test-Integer $metadata.project_format) -or ($metadata.project_format -ne 1)) {
            throw 'Installed version metadata does not match.'
        }
        # Never a link in the staging folder's place moved into place: looked at before the move,
        # and what was moved looked at again after it. A link swapped in between the two was moved
        # as itself; it is then what the clean-up removes from the version's name.
        Assert-RealFolder $stage
        [IO.Directory]::Move($stage, $target)
        $stage = $target
        Assert-RealFolder $stage
        $moved = $true
    } finally {
        # A failed install leaves no staging folder behind; a link standing in its place is
        # removed as a link, never followed.
        if (-not $moved) { Remove-Stage $stage }
    }
    Write-Text $Job.result $target
}

try {
    $envelopePath = [IO.Path]::Combine($JobFolder, 'catalog.signed.json')
    Get-Download 'catalog.json' ([string]$Job.url) $envelopePath $CatalogLimit
    $verified = Read-Catalog $envelopePath
    $action = [string]$Job.action
    if (Test-SameText $action 'catalog') {
        # The verified payload as it was signed: the catalogue read back into JSON would differ
        # from it (PowerShell 7 reads date-like texts as dates and writes them in another form).
        Write-Text $Job.result $verified.Text
    } elseif (Test-SameText $action 'install') {
        Install-Release $verified.Catalog ([string]$Job.version)
    } else {
        throw 'Unknown delivery action.'
    }
    Write-Text $Job.progress 'Complete'
    exit 0
} catch {
    Write-Text $Job.error (Get-FailureMessage $_)
    exit 1
}
