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
# PowerShell puts around exceptions of .NET method calls and property reads or writes (reading
# ZipArchive.Entries of a damaged archive fails in the property).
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

# The central directory records met from $Offset on, at most $Most: record after record by the
# lengths in their headers, until a record lacks its signature or the file ends. $Walk holds the
# file, a buffer, and the offset (Start) and number (Filled) of the bytes last read into it.
function Measure-DirectoryRecords($Walk, [decimal]$Offset, [long]$Most) {
    $count = [long]0
    $size = $Walk.File.Length
    if ($Offset -gt $size) { return $count }
    $at = [long]$Offset
    $buffer = $Walk.Buffer
    while (($count -lt $Most) -and ($at + 46 -le $size)) {
        if (($at -lt $Walk.Start) -or ($at + 46 -gt $Walk.Start + $Walk.Filled)) {
            $Walk.Start = $at
            $Walk.Filled = Read-Into $Walk.File $at $buffer
            if ($Walk.Filled -lt 46) { break }
        }
        $k = [int]($at - $Walk.Start)
        if ([BitConverter]::ToUInt32($buffer, $k) -ne 0x02014b50) { break }
        $count++
        $at += 46 + [long][BitConverter]::ToUInt16($buffer, $k + 28) +
            [BitConverter]::ToUInt16($buffer, $k + 30) + [BitConverter]::ToUInt16($buffer, $k + 32)
    }
    return $count
}

# Refuses a package of too many entries before .NET reads its central directory, which takes
# memory for every record it holds. The count is the larger of the largest count declared by an
# end record in the last 65,557 bytes (the record and the longest comment) or by the ZIP64 record
# its locator points at (every candidate a reader may take, the entries of this disk and in all),
# and the directory records met walking from the directory offset of each of those records (each
# offset once; all walks counted together, and only until they pass the limit): a count that
# wrapped around the 16 bits of the end record cannot pass. Where the locator points at a ZIP64
# record, a field of the end record holding all ones (a count of 0xFFFF, a directory offset of
# 0xFFFFFFFF) marks that the value is in the ZIP64 record: that count is not counted and that
# offset not walked. Without an end record .NET tells what is wrong with the archive.
function Assert-EntryCount([string]$Package) {
    $file = [IO.File]::Open($Package, [IO.FileMode]::Open, [IO.FileAccess]::Read, [IO.FileShare]::Read)
    try {
        $size = $file.Length
        if ($size -lt 22) { return }
        $tail = New-Object byte[] ([int][Math]::Min([long]$size, [long](22 + 65535 + 20)))
        [void](Read-Into $file ($size - $tail.Length) $tail)
        $walk = @{ File = $file; Buffer = (New-Object byte[] 65536); Start = [long]0; Filled = 0 }
        $walkedFrom = New-Object 'System.Collections.Generic.HashSet[decimal]'
        $found = $false
        $largest = [decimal]0
        $walked = [long]0
        $first = [Math]::Max(0, $tail.Length - 22 - 65535)
        $at = $tail.Length - 22
        while ($at -ge $first) {
            $at = [Array]::LastIndexOf($tail, [byte]0x50, $at)
            if ($at -lt $first) { break }
            if ([BitConverter]::ToUInt32($tail, $at) -eq 0x06054b50) {
                $found = $true
                $zip64 = $null
                if (($at -ge 20) -and ([BitConverter]::ToUInt32($tail, $at - 20) -eq 0x07064b50)) {
                    $recordAt = [decimal][BitConverter]::ToUInt64($tail, $at - 12)
                    $record = New-Object byte[] 56
                    if (($size -ge 56) -and ($recordAt -le $size - 56) -and
                        ((Read-Into $file ([long]$recordAt) $record) -eq 56) -and
                        ([BitConverter]::ToUInt32($record, 0) -eq 0x06064b50)) {
                        $zip64 = $record
                    }
                }
                # With a ZIP64 record, a field of the end record holding all ones stands for the
                # ZIP64 record's value.
                foreach ($k in 8, 10) {
                    $entries = [BitConverter]::ToUInt16($tail, $at + $k)
                    if (($null -eq $zip64) -or ($entries -ne [uint16]::MaxValue)) {
                        $largest = [Math]::Max($largest, [decimal]$entries)
                    }
                }
                $offsets = @()
                $plainOffset = [BitConverter]::ToUInt32($tail, $at + 16)
                if (($null -eq $zip64) -or ($plainOffset -ne [uint32]::MaxValue)) {
                    $offsets += [decimal]$plainOffset
                }
                if ($null -ne $zip64) {
                    $largest = [Math]::Max($largest, [decimal][BitConverter]::ToUInt64($zip64, 24))
                    $largest = [Math]::Max($largest, [decimal][BitConverter]::ToUInt64($zip64, 32))
                    $offsets += [decimal][BitConverter]::ToUInt64($zip64, 48)
                }
                foreach ($offset in $offsets) {
                    if (($walked -le $MaxEntries) -and $walkedFrom.Add($offset)) {
                        $walked += Measure-DirectoryRecords $walk $offset ($MaxEntries + 1 - $walked)
                    }
                }
            }
            $at--
        }
        if ($found -and (($largest -gt $MaxEntries) -or ($walked -gt $MaxEntries))) {
            throw 'Too many archive entries.'
        }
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
        if ($archive.Entries.Count -gt $MaxEntries) { throw 'Too many archive entries.' }
        # A name repeated in another case: ordinal ignore-case, each character through its simple
        # upper-case mapping (dotless i and long s kept as they are), nothing folded beyond that.
        $names = New-Object 'System.Collections.Generic.HashSet[string]' ([StringComparer]::OrdinalIgnoreCase)
        $expanded = [decimal]0
        foreach ($entry in $archive.Entries) {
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
