import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { Camera } from 'lucide-preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Button, IconButton } from './Button';
import { KeyValueList } from './Card';
import { Field, Segmented, Switch, Tabs } from './Field';
import { LimitedText } from './LimitedText';
import { ErrorNotice } from './Notice';
import { Meter, Sparkline, StatusBadge, StatusDot } from './Status';

afterEach(cleanup);

describe('KeyValueList', () => {
  it('leaves out empty, null, missing and false values but keeps 0', () => {
    render(
      <KeyValueList
        rows={[
          { label: 'Name', value: 'Gate' },
          { label: 'Empty', value: '' },
          { label: 'Null', value: null },
          { label: 'Missing', value: undefined },
          { label: 'False', value: false },
          { label: 'Dropped frames', value: 0 },
          { label: 'Model', value: <b>X1</b> },
        ]}
      />,
    );
    const labels = Array.from(document.querySelectorAll('dt')).map((dt) => dt.textContent);
    expect(labels).toEqual(['Name', 'Dropped frames', 'Model']);
    expect(document.querySelectorAll('dd')[1].textContent).toBe('0');
  });
});

describe('Meter', () => {
  it.each([
    [0.5, 'auto', 50, ''],
    [0.75, 'auto', 75, 'warn'],
    [0.9, 'auto', 90, 'danger'],
    [1.4, 'auto', 100, 'danger'],
    [-0.2, 'auto', 0, ''],
    [undefined, 'auto', 0, ''],
    [Number.NaN, 'ok', 0, 'ok'],
    [0.95, undefined, 95, ''],
    [0.456, 'warn', 46, 'warn'],
  ] as const)('%s with tone %s shows %i%% in tone %j', (value, tone, percent, shown) => {
    render(<Meter value={value} tone={tone} label="Disk" />);
    const meter = screen.getByRole('meter', { name: 'Disk' });
    expect(meter.getAttribute('aria-valuenow')).toBe(String(percent));
    expect(meter.className.replace('meter', '').trim()).toBe(shown);
    expect((meter.firstElementChild as HTMLElement).style.width).toBe(`${Math.min(Math.max(Number(value) || 0, 0), 1) * 100}%`);
  });
});

describe('Sparkline', () => {
  it('scales to the largest of max and the values in a 100-wide box', () => {
    const { container, rerender } = render(<Sparkline values={[0, 5, 10]} height={22} />);
    expect(container.querySelector('polyline')?.getAttribute('points')).toBe('0.00,21.00 50.00,11.00 100.00,1.00');
    rerender(<Sparkline values={[0, 5, 10]} max={20} height={22} />);
    expect(container.querySelector('polyline')?.getAttribute('points')).toBe('0.00,21.00 50.00,16.00 100.00,11.00');
    rerender(<Sparkline values={[0, 0]} />);
    expect(container.querySelector('polyline')?.getAttribute('points')).toBe('0.00,27.00 100.00,27.00');
    rerender(<Sparkline values={[3]} />);
    expect(container.querySelector('polyline')).toBeNull();
    expect(container.querySelector('svg')?.getAttribute('viewBox')).toBe('0 0 100 28');
  });
});

describe('controls', () => {
  it('Button is busy as disabled with a spinner, and a plain button unless told', () => {
    const { rerender } = render(<Button icon={Camera}>Save</Button>);
    const button = screen.getByRole('button', { name: 'Save' }) as HTMLButtonElement;
    expect(button.type).toBe('button');
    expect(button.querySelector('svg')?.getAttribute('width')).toBe('14');
    rerender(<Button icon={Camera} busy small type="submit">Save</Button>);
    expect(button.disabled).toBe(true);
    expect(button.type).toBe('submit');
    expect(button.querySelector('svg')?.getAttribute('class')).toContain('spin');
    expect(button.querySelector('svg')?.getAttribute('width')).toBe('13');
  });

  it('IconButton is named by its label, shows it as a tip and may be pressed', () => {
    render(<IconButton icon={Camera} label="Snapshot" tipSide="left" on={false} small />);
    const button = screen.getByRole('button', { name: 'Snapshot' });
    expect(button.getAttribute('data-tip')).toBe('Snapshot');
    expect(button.getAttribute('aria-pressed')).toBe('false');
    expect(button.querySelector('svg')?.getAttribute('width')).toBe('14');
  });

  it('Field ties its label to the control and shows the error in place of the hint', () => {
    const { rerender } = render(
      <Field label="Name" hint="Shown on the wall">
        {(id) => <input id={id} />}
      </Field>,
    );
    expect(screen.getByLabelText('Name').tagName).toBe('INPUT');
    expect(screen.getByText('Shown on the wall')).toBeTruthy();
    rerender(
      <Field label="Name" hint="Shown on the wall" error="Name is taken">
        {(id) => <input id={id} />}
      </Field>,
    );
    expect(screen.queryByText('Shown on the wall')).toBeNull();
    expect(screen.getByText('Name is taken')).toBeTruthy();
  });

  it('Switch, Segmented and Tabs report the choice and mark the current one', () => {
    const onChange = vi.fn();
    render(
      <>
        <Switch checked={false} onChange={onChange} label="Record audio" />
        <Segmented
          label="Layout"
          value="grid"
          onChange={onChange}
          options={[
            { value: 'grid', label: '4', title: 'Four cameras' },
            { value: 'one', label: '1', title: 'One camera' },
          ]}
        />
        <Tabs value="all" onChange={onChange} tabs={[{ value: 'all', label: 'All' }, { value: 'new', label: 'New', count: 3 }]} />
      </>,
    );
    fireEvent.click(screen.getByRole('switch', { name: 'Record audio' }));
    fireEvent.click(screen.getByRole('button', { name: 'One camera' }));
    fireEvent.click(screen.getByRole('tab', { name: 'New 3' }));
    expect(onChange.mock.calls).toEqual([[true], ['one'], ['new']]);
    expect(screen.getByRole('switch').getAttribute('aria-checked')).toBe('false');
    expect(screen.getByRole('button', { name: 'Four cameras' }).getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByRole('tab', { name: 'All' }).getAttribute('aria-selected')).toBe('true');
  });
});

describe('status and failures', () => {
  it.each([
    ['online', 'Online', 'ok'],
    ['degraded', 'Reconnecting', 'warn'],
    ['offline', 'Offline', 'danger'],
  ] as const)('%s reads %s in tone %s', (status, text, tone) => {
    render(
      <>
        <StatusDot status={status} />
        <StatusBadge status={status} />
      </>,
    );
    expect(screen.getByRole('img', { name: text }).className).toBe(`dot ${tone}`);
    expect(document.querySelector('.badge')?.textContent).toBe(text);
  });

  it('ErrorNotice words the failure and offers to try again only with onRetry', () => {
    const onRetry = vi.fn();
    const { rerender } = render(<ErrorNotice error={{ kind: 'network', message: 'fetch failed' }} />);
    expect(screen.getByRole('alert').textContent).toBe('Cannot reach the recorder.');
    expect(screen.queryByRole('button')).toBeNull();
    rerender(<ErrorNotice error={new Error('Disk is full.')} onRetry={onRetry} />);
    expect(screen.getByRole('alert').textContent).toBe('Disk is full. Try again');
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(onRetry).toHaveBeenCalledTimes(1);
  });
});

describe('LimitedText', () => {
  function Note({ saved }: { saved: string[] }) {
    const [text, setText] = useState('');
    saved.push(text);
    return (
      <>
        <LimitedText multiline aria-label="Note" limit={3} value={text} onChange={setText} />
        <p>{`${3 - [...text].length} characters left`}</p>
      </>
    );
  }

  it('shows only what it keeps, even when a refused edit leaves the kept text as it was', async () => {
    const saved: string[] = [];
    render(<Note saved={saved} />);
    const field = screen.getByLabelText('Note') as HTMLTextAreaElement;
    await act(() => void fireEvent.input(field, { target: { value: '😀😀😀' } }));
    expect(screen.getByText('0 characters left')).toBeTruthy();
    await act(() => void fireEvent.input(field, { target: { value: '😀😀😀😀' } }));
    expect(field.value).toBe('😀😀😀');
    expect(saved[saved.length - 1]).toBe('😀😀😀');
  });
});
